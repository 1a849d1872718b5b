// SPDX-License-Identifier: MIT
#include "terminal.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#if __has_include(<pty.h>)
#include <pty.h>
#else
#include <util.h> // forkpty on the BSDs and macOS
#endif
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(10);

[[noreturn]] void execChild(const std::vector<std::string>& argv) {
    // Signal tests end the child with SIGQUIT; no core files for those.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

// Reads what is there within the given time; false once the terminal is closed.
bool drain(int fd, std::string& out, int millis) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, millis) <= 0) {
        return true;
    }
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) {
        return false;
    }
    out.append(buf, static_cast<std::size_t>(n));
    return true;
}

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Polls waitpid until the child changes state; the wait status or nothing after the deadline.
std::optional<int> reap(pid_t pid, int master, std::string* out) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            return status;
        }
        if (master >= 0 && out != nullptr) {
            drain(master, *out, 10);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return std::nullopt;
}

} // namespace

const std::string& programPath() {
    static const std::string path = [] {
        const char* named = std::getenv("CLOCKDRIFT_PROGRAM");
        if (named == nullptr || *named == '\0') {
            (void)std::fputs("set CLOCKDRIFT_PROGRAM to the path of the program to test\n", stderr);
            std::exit(2);
        }
        return std::string(named);
    }();
    return path;
}

Session startSession(const std::vector<std::string>& argv, std::optional<std::string> stdinText) {
    Session s;
    int pipeFds[2] = {-1, -1};
    if (stdinText && pipe(pipeFds) != 0) {
        return s;
    }
    s.pid = forkpty(&s.master, nullptr, nullptr, nullptr);
    if (s.pid == 0) {
        if (stdinText) {
            dup2(pipeFds[0], STDIN_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        execChild(argv);
    }
    if (stdinText) {
        close(pipeFds[0]);
        writeAll(pipeFds[1], *stdinText);
        close(pipeFds[1]);
    }
    tcgetattr(s.master, &s.initial);
    return s;
}

Session startChild(void (*body)()) {
    Session s;
    s.pid = forkpty(&s.master, nullptr, nullptr, nullptr);
    if (s.pid == 0) {
        body();
        _exit(0);
    }
    tcgetattr(s.master, &s.initial);
    return s;
}

bool readUntil(Session& s, std::string_view needle) {
    const auto deadline = Clock::now() + patience;
    while (s.output.find(needle) == std::string::npos) {
        if (Clock::now() > deadline || !drain(s.master, s.output, 50)) {
            return s.output.find(needle) != std::string::npos;
        }
    }
    return true;
}

termios currentMode(const Session& s) {
    termios t{};
    tcgetattr(s.master, &t);
    return t;
}

bool waitForMode(Session& s, bool raw) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        const bool echo = (currentMode(s).c_lflag & ECHO) != 0;
        if (echo != raw) {
            return true;
        }
        drain(s.master, s.output, 5);
    }
    return false;
}

void send(Session& s, std::string_view bytes) {
    writeAll(s.master, bytes);
}

bool sameMode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool running(Session& s) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(s.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

std::optional<int> finish(Session& s) {
    const auto status = reap(s.pid, s.master, &s.output);
    if (!status) {
        kill(s.pid, SIGKILL);
        waitpid(s.pid, nullptr, 0);
    }
    // Once the child is gone the terminal reports end of file.
    while (drain(s.master, s.output, 50) && s.output.size() < (1U << 20)) {
    }
    s.pid = -1;
    return status;
}

Session::Session(Session&& other) noexcept
    : pid(other.pid), master(other.master), initial(other.initial),
      output(std::move(other.output)) {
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

namespace {

// Starts argv with no controlling terminal, its standard input and output pipes; returns
// once stdinText is written and its standard input closed.
std::optional<int> runPiped(const std::vector<std::string>& argv, std::string_view stdinText,
                            std::string& output) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setsid(); // no controlling terminal from here on
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]}) {
            close(fd);
        }
        execChild(argv);
    }
    close(in[0]);
    close(out[1]);
    // The child may be gone before it read its input: that is for the caller to judge.
    auto* const oldPipe = signal(SIGPIPE, SIG_IGN);
    writeAll(in[1], stdinText);
    (void)signal(SIGPIPE, oldPipe);
    close(in[1]);
    // The pipe reaches end of file when the program has ended.
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline && drain(out[0], output, 100)) {
    }
    const auto status = reap(pid, -1, nullptr);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    return status;
}

} // namespace

std::optional<int> runDetached(std::string_view stdinText, std::string& output) {
    return runPiped({programPath()}, stdinText, output);
}

std::optional<int> runShell(const std::string& script, std::string& output,
                            const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/bin/bash", "-c", script, programPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return runPiped(argv, "", output);
}

bool exitedZero(const std::optional<int>& status) {
    return exitedWith(status, 0);
}

bool exitedWith(const std::optional<int>& status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

std::string withCrLf(std::string_view text) {
    std::string r;
    for (char c : text) {
        if (c == '\n') {
            r += '\r';
        }
        r += c;
    }
    return r;
}
