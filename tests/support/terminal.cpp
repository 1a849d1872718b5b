// SPDX-License-Identifier: MIT
// The program, or any child, on a pseudo-terminal of its own.
#include "terminal.h"

#include "child.h"

#include <csignal>
#include <cstring>
#include <pty.h>
#include <string.h> // sigabbrev_np
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h> // login_tty

namespace {

// Forks a child whose controlling terminal is a new pseudo-terminal. The terminal's first mode
// is read before the child exists, so that a child quick to change it cannot be seen changed.
// In the child: 0; its signals at their defaults, no core files (signal tests end children
// with SIGQUIT and faults).
pid_t forkOnTerminal(Session& s) {
    int slave = -1;
    if (openpty(&s.master, &slave, nullptr, nullptr, nullptr) != 0) {
        return -1;
    }
    tcgetattr(s.master, &s.initial);
    const pid_t pid = fork();
    if (pid == 0) {
        close(s.master);
        // login_tty starts a new session, makes the slave its controlling terminal and puts it on
        // descriptors 0, 1 and 2.
        if (login_tty(slave) != 0) {
            _exit(127);
        }
        child::defaultSignals();
        child::noCoreFiles();
        return 0;
    }
    // A copy left open here would keep the master from reporting the end once the child is gone.
    close(slave);
    return pid;
}

} // namespace

Session startSession(const std::vector<std::string>& argv, std::optional<std::string> stdinText) {
    Session s;
    int pipeFds[2] = {-1, -1};
    // An empty text still gets a pipe, and so an immediate end of file; only an absent one leaves
    // the terminal as input.
    if (stdinText && pipe(pipeFds) != 0) {
        return s;
    }
    s.pid = forkOnTerminal(s);
    if (s.pid == 0) {
        if (stdinText) {
            // This must follow login_tty, which has just put the terminal on descriptor 0. Output
            // and errors stay on the terminal.
            dup2(pipeFds[0], STDIN_FILENO);
            close(pipeFds[0]);
            // If the child kept this write end, its own input would never reach end of file.
            close(pipeFds[1]);
        }
        child::exec(argv);
    }
    if (stdinText) {
        close(pipeFds[0]);
        child::writeAll(pipeFds[1], *stdinText);
        close(pipeFds[1]);
    }
    return s;
}

Session startChild(const std::function<void()>& body) {
    Session s;
    s.pid = forkOnTerminal(s);
    if (s.pid == 0) {
        body();
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // process.
        _exit(0);
    }
    return s;
}

bool readUntil(Session& s, std::string_view needle) {
    const auto deadline = child::Clock::now() + child::patience;
    // The search covers everything collected so far, so text from an earlier step matches at once.
    while (s.output.find(needle) == std::string::npos) {
        if (child::Clock::now() > deadline || !child::drain(s.master, s.output, 50)) {
            // The last drain may have brought the needle even while reporting the end, so look
            // once more.
            return s.output.find(needle) != std::string::npos;
        }
    }
    return true;
}

void collect(Session& s, std::chrono::milliseconds time) {
    const auto deadline = child::Clock::now() + time;
    while (s.master >= 0 && child::Clock::now() < deadline &&
           child::drain(s.master, s.output, 10)) {
    }
}

termios currentMode(const Session& s) {
    termios t{};
    tcgetattr(s.master, &t);
    return t;
}

bool waitForMode(Session& s, bool raw) {
    const auto deadline = child::Clock::now() + child::patience;
    while (child::Clock::now() < deadline) {
        const bool echo = (currentMode(s).c_lflag & ECHO) != 0;
        // Raw means echo off: with raw true this holds when echo is false, and with raw false when
        // echo is true.
        if (echo != raw) {
            return true;
        }
        // Reading on while waiting keeps the child from blocking on a full terminal.
        child::drain(s.master, s.output, 5);
    }
    return false;
}

void send(Session& s, std::string_view bytes) {
    child::writeAll(s.master, bytes);
}

void hangUp(Session& s) {
    close(s.master);
    // The -1 makes collect, finish and the destructor pass over the closed descriptor, whose
    // number may be reused.
    s.master = -1;
}

// Line speeds are not compared, nor is any padding, which a memcmp of the whole structure would
// include.
bool sameMode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool running(Session& s) {
    siginfo_t info{};
    // WNOWAIT leaves an ended child to be reaped later. With WNOHANG, si_pid stays 0 if nothing
    // has ended.
    return waitid(P_PID, static_cast<id_t>(s.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

std::optional<int> finish(Session& s) {
    const auto status = child::reap(s.pid, s.master, &s.output);
    if (!status) {
        kill(s.pid, SIGKILL);
        waitpid(s.pid, nullptr, 0);
    }
    // Once the child is gone the terminal reports end of file.
    while (s.master >= 0 && child::drain(s.master, s.output, 50) && s.output.size() < (1U << 20)) {
    }
    // The child is reaped, so the destructor must not signal a number the system may give to
    // another process.
    s.pid = -1;
    return status;
}

Session::Session(Session&& other) noexcept
    : pid(other.pid), master(other.master), initial(other.initial),
      output(std::move(other.output)) {
    // Only one of the two objects may kill the child and close the terminal.
    other.pid = -1;
    other.master = -1;
}

Session::~Session() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (master >= 0) {
        close(master);
    }
}

std::string withCrLf(std::string_view text) {
    std::string r;
    for (char c : text) {
        // "a\nb" becomes "a\r\nb"; a carriage return already there is kept, so "\r\n" becomes
        // "\r\r\n".
        if (c == '\n') {
            r += '\r';
        }
        r += c;
    }
    return r;
}

// The C library names no real-time signal.
std::string signalName(int sig) {
    // In glibc SIGRTMIN and SIGRTMAX are function calls, not constants, so they cannot be case
    // labels.
    if (sig == SIGRTMIN) {
        return "RTMIN";
    }
    if (sig == SIGRTMAX) {
        return "RTMAX";
    }
    if (sig > SIGRTMIN && sig < SIGRTMAX) {
        // SIGRTMIN + 3 gives "RTMIN_3".
        return "RTMIN_" + std::to_string(sig - SIGRTMIN);
    }
    const char* abbrev = sigabbrev_np(sig);
    return abbrev != nullptr ? abbrev : "SIGNAL_" + std::to_string(sig);
}
