// SPDX-License-Identifier: MIT
#include "child.h"

#include "terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace child {

void defaultSignals() {
    for (int sig = 1; sig < NSIG; ++sig) {
        // SIGKILL, SIGSTOP and the C library's own signals refuse it, and need not be reset.
        (void)signal(sig, SIG_DFL);
    }
    // The blocked mask and ignored signals both outlive execv, so each has to be reset here.
    sigset_t none;
    sigemptyset(&none);
    (void)sigprocmask(SIG_SETMASK, &none, nullptr);
}

void noCoreFiles() {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_CORE, &none) != 0) {
        std::perror("setrlimit(RLIMIT_CORE)");
        // _exit leaves out the exit handlers and stream buffers the child has from its parent.
        _exit(126);
    }
}

[[noreturn]] void exec(const std::vector<std::string>& argv) {
    defaultSignals();
    noCoreFiles();
    // The pointers lead into argv's own strings, which must last until execv; the closing null
    // marks the end of the list.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

// A timeout or a failed poll counts as still open. One call reads at most 4096 bytes, so longer
// output takes several.
bool drain(int fd, std::string& out, int millis) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, millis) <= 0) {
        return true;
    }
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    // On Linux a pseudo-terminal's master fails with EIO once the other side is closed, so an
    // error means the end just as 0 does.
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
        // A write may take only part: if 3 of 10 bytes go out, the next round sends the other 7.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Reading meanwhile keeps the child from blocking on a full terminal buffer. Output still unread
// when the child ends is left for the caller, and a child that outlasts the limit is not killed.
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

} // namespace child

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

bool exitedZero(const std::optional<int>& status) {
    return exitedWith(status, 0);
}

bool exitedWith(const std::optional<int>& status, int code) {
    // The exit code means something only after a normal exit, so a child killed by a signal
    // matches no code.
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}
