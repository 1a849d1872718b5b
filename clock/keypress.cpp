// SPDX-License-Identifier: MIT
#include "clock/keypress.h"

#ifdef _WIN32

#include <conio.h>
#include <windows.h>

bool outputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The console's own input, whatever standard input is; none when no console is attached.
void waitForKey() {
    const HANDLE console =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD mode = 0;
    // Keys typed before the wait, such as the rest of a pasted block, must not end it.
    if (GetConsoleMode(console, &mode) && FlushConsoleInputBuffer(console)) {
        // Arrows and function keys come as two codes, a 0 or 0xE0 prefix and then the key, both
        // at once. 0xE0 is also a character of its own (à, Ó), which comes alone.
        const int key = _getch();
        if ((key == 0 || key == 0xE0) && _kbhit()) {
            _getch();
        }
    }
    CloseHandle(console);
}

#else

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Every signal whose default action ends or stops the process and that a handler may catch.
// SIGKILL and SIGSTOP cannot be caught; SIGCHLD, SIGCONT, SIGURG and SIGWINCH end nothing.
constexpr int namedSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGSYS,  SIGTSTP, SIGTTIN, SIGTTOU,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef __linux__
    SIGIO, // ends the process on Linux; the BSDs ignore it
#endif
};

bool watchable(int sig) {
    for (int named : namedSignals) {
        if (sig == named) {
            return true;
        }
    }
#ifdef SIGRTMIN
    // Real-time signals end the process by default too.
    return sig >= SIGRTMIN && sig <= SIGRTMAX;
#else
    return false;
#endif
}

constexpr int signalSlots = NSIG;

volatile sig_atomic_t caught = 0;

void noteSignal(int sig) {
    if (caught == 0) {
        caught = sig;
    }
}

bool isStop(int sig) {
    return sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU;
}

sigset_t watchedSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig = 1; sig < signalSlots; ++sig) {
        if (watchable(sig)) {
            sigaddset(&set, sig);
        }
    }
    return set;
}

struct SavedAction {
    struct sigaction action;
    bool replaced;
};

// A signal someone chose to ignore stays ignored; the rest are noted and re-raised later.
// No SA_RESTART: a blocking call must return so the wait can end.
void catchSignals(SavedAction (&saved)[signalSlots]) {
    struct sigaction sa {};
    sa.sa_handler = noteSignal;
    sa.sa_mask = watchedSet();
    for (int sig = 1; sig < signalSlots; ++sig) {
        saved[sig].replaced = watchable(sig) && sigaction(sig, nullptr, &saved[sig].action) == 0 &&
                              saved[sig].action.sa_handler != SIG_IGN &&
                              sigaction(sig, &sa, nullptr) == 0;
    }
}

void restoreSignals(const SavedAction (&saved)[signalSlots]) {
    for (int sig = 1; sig < signalSlots; ++sig) {
        if (saved[sig].replaced) {
            sigaction(sig, &saved[sig].action, nullptr);
        }
    }
}

// Waits until fd can be read, a signal arrives or the pause (if any) ends; the watched signals
// are open only inside pselect, so none can slip in between a check and the wait.
int readable(int fd, const timespec* pause, const sigset_t& open) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    return pselect(fd + 1, &set, nullptr, nullptr, pause, &open);
}

// Blocks until a key or a signal arrives.
void readKey(int fd, const sigset_t& open) {
    while (readable(fd, nullptr, open) == -1) {
        if (errno != EINTR || caught != 0) {
            return;
        }
    }
    char buf[64];
    if (read(fd, buf, sizeof buf) <= 0) {
        return;
    }
    // Arrows, function keys and UTF-8 characters send several bytes, sometimes split over a
    // slow line: take what follows closely so none of it reaches the shell afterwards.
    const timespec pause{0, 50'000'000};
    while (readable(fd, &pause, open) > 0 && read(fd, buf, sizeof buf) > 0) {
    }
}

// One attempt at the wait. Returns the signal that ended it, or 0.
int waitOnce(int fd, const termios& saved) {
    termios raw = saved;
    // Every key must count: no echo, no line editing, no signals from ^C ^Z ^\, no ^S/^Q flow
    // control. Output processing stays as it was.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    SavedAction actions[signalSlots]{};
    caught = 0;
    catchSignals(actions);
    // TCSAFLUSH drops type-ahead, such as the rest of a pasted block, so only a fresh key
    // counts. From a background job this raises SIGTTOU, which is noted like any other.
    const bool set = tcsetattr(fd, TCSAFLUSH, &raw) == 0;
    const sigset_t blocked = watchedSet();
    sigset_t open;
    const bool masked = sigprocmask(SIG_BLOCK, &blocked, &open) == 0;
    if (set && masked && caught == 0) {
        readKey(fd, open);
    }
    // With SIGTTOU blocked the restore succeeds even if the job was put in the background.
    while (tcsetattr(fd, TCSAFLUSH, &saved) == -1 && errno == EINTR) {
    }
    if (masked) {
        sigprocmask(SIG_SETMASK, &open, nullptr);
    }
    restoreSignals(actions);
    return caught;
}

} // namespace

bool outputIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

void waitForKey() {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd == -1) {
        return;
    }
    // pselect can watch only descriptors below FD_SETSIZE; one above means a caller that left
    // a thousand open, and no wait beats writing past the set.
    if (fd >= FD_SETSIZE) {
        close(fd);
        return;
    }
    termios saved{};
    int sig = 0;
    if (tcgetattr(fd, &saved) == 0) {
        // A stop signal suspends the wait with the terminal restored; once continued, wait anew.
        while ((sig = waitOnce(fd, saved)) != 0 && isStop(sig) && raise(sig) == 0) {
        }
    }
    close(fd);
    // The terminal is as it was: now the signal that ended the wait may take its course.
    if (sig != 0 && !isStop(sig)) {
        (void)raise(sig); // cannot fail: sig is one the handler was installed for
    }
}

#endif
