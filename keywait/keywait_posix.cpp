// SPDX-License-Identifier: MIT
// The key wait at a POSIX terminal, in the manner of readpassphrase(3): the controlling
// terminal made raw for one key, and put back on every path, signals included.
#include "keywait/input_wait.h"
#include "keywait/keywait.h"
#include "keywait/wait_signals.h"

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A stop that cannot be caught (SIGSTOP) lets the shell put its own mode on the terminal;
// once continued, the wait takes its raw mode up again. The signals are let in meanwhile, so
// that SIGTTOU, raised when the job goes on in the background, is noted and ends the attempt
// as it does at the start.
void resumeRaw(int fd, const termios& raw, const sigset_t& open) {
    sigset_t blocked;
    if (sigprocmask(SIG_SETMASK, &open, &blocked) != 0) {
        return;
    }
    while (tcsetattr(fd, TCSANOW, &raw) == -1 && errno == EINTR && !anyCaught()) {
    }
    (void)sigprocmask(SIG_SETMASK, &blocked, nullptr); // the mask it read just now
}

// Blocks until a key or a signal that ends the attempt arrives. A signal noted while the raw
// mode is taken up again ends it before the wait, or the program would wait in the background
// with the terminal in whatever mode the shell left.
void readKey(int fd, const termios& raw, const sigset_t& open) {
    for (;;) {
        if (takeContinued()) {
            resumeRaw(fd, raw, open);
        }
        if (anyCaught()) {
            return;
        }
        const Ready ready = waitForInput(fd, nullptr, open);
        if (ready == Ready::input) {
            break;
        }
        if (ready != Ready::interrupted) {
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
    while (waitForInput(fd, &pause, open) == Ready::input && read(fd, buf, sizeof buf) > 0) {
    }
}

termios rawMode(const termios& saved) {
    termios raw = saved;
    // Every key must count: no echo, no line editing, no signals from ^C ^Z ^\, no ^S/^Q flow
    // control. Output processing stays as it was.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool inForeground(int fd) {
    return tcgetpgrp(fd) == getpgrp();
}

// Puts the mode back from the foreground alone. Once the job is in the background the
// terminal is the shell's, in the shell's mode: the attempt raises SIGTTOU, let in for this
// (unless the caller holds it blocked), which is noted, so that the program stops with the
// terminal untouched and waits anew once it is continued. TCSAFLUSH drops what was typed after
// the key, such as a key held down, which was meant for the wait and not for the shell that
// reads the terminal next.
void restoreMode(int fd, const termios& saved, const sigset_t& watched, const sigset_t& open) {
    sigset_t mask = watched;
    if (sigismember(&open, SIGTTOU) == 0) {
        (void)sigdelset(&mask, SIGTTOU);
    }
    sigset_t before;
    const bool masked = sigprocmask(SIG_SETMASK, &mask, &before) == 0;
    while (tcsetattr(fd, TCSAFLUSH, &saved) == -1 && errno == EINTR && inForeground(fd)) {
    }
    if (masked) {
        (void)sigprocmask(SIG_SETMASK, &before, nullptr);
    }
}

// One attempt at the wait: the signals that ended it, or none for a key.
sigset_t waitOnce(int fd, const termios& saved) {
    const termios raw = rawMode(saved);
    SavedActions actions{};
    catchSignals(actions, fd, saved);
    // TCSAFLUSH drops type-ahead, such as the rest of a pasted block, so only a fresh key
    // counts. From a background job this raises SIGTTOU, which is noted like any other, and
    // leaves the terminal as it was.
    const bool set = tcsetattr(fd, TCSAFLUSH, &raw) == 0;
    const sigset_t watched = watchedSignals();
    sigset_t open;
    const bool masked = sigprocmask(SIG_BLOCK, &watched, &open) == 0;
    if (set && masked && !anyCaught()) {
        readKey(fd, raw, open);
    }
    if (set) {
        restoreMode(fd, saved, watched, open);
    }
    // Signals that arrived meanwhile are noted as they are let in, before the actions are put
    // back.
    if (masked) {
        (void)sigprocmask(SIG_SETMASK, &open, nullptr); // the mask from before the wait
    }
    restoreSignals(actions);
    return caughtSignals();
}

bool isEmpty(const sigset_t& set) {
    for (int sig = 1; sig < signalSlots; ++sig) {
        if (sigismember(&set, sig) == 1) {
            return false;
        }
    }
    return true;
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
    termios saved{};
    if (canWatch(fd) && tcgetattr(fd, &saved) == 0) {
        // The terminal is as it was each time a signal ends the attempt: now the signals may
        // take their course. A stop returns once the program is continued, and it waits anew.
        sigset_t caught = waitOnce(fd, saved);
        for (; !isEmpty(caught) && onlyStops(caught); caught = waitOnce(fd, saved)) {
            resend(caught);
        }
        if (!isEmpty(caught)) {
            (void)close(fd);
            resend(caught);
            return;
        }
    }
    (void)close(fd);
}
