// SPDX-License-Identifier: MIT
// The key wait at a POSIX terminal, in the manner of readpassphrase(3): the controlling
// terminal made raw for one key, and put back on every path, signals included.
#include "keywait/keywait.h"
#include "keywait/wait_signals.h"

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#ifdef CLOCKDRIFT_HAVE_PPOLL
#include <poll.h>
#else
#include <sys/select.h>
#endif

namespace {

enum class Ready { input, timedOut, interrupted, failed };

// Waits until fd can be read, a signal arrives or the pause (if any) ends. The watched signals
// are open only inside the wait, so none can slip in between a check and the wait. ppoll has
// no limit on the descriptor's number; pselect, where ppoll is missing, takes only those below
// FD_SETSIZE, which waitForKey sees to.
Ready waitForInput(int fd, const timespec* pause, const sigset_t& open) {
#ifdef CLOCKDRIFT_HAVE_PPOLL
    pollfd watched{fd, POLLIN, 0};
    const int n = ppoll(&watched, 1, pause, &open);
#else
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    const int n = pselect(fd + 1, &set, nullptr, nullptr, pause, &open);
#endif
    if (n > 0) {
        return Ready::input;
    }
    if (n == 0) {
        return Ready::timedOut;
    }
    return errno == EINTR ? Ready::interrupted : Ready::failed;
}

// A stop that cannot be caught (SIGSTOP) lets the shell put its own mode on the terminal;
// once continued, the wait takes its raw mode up again. The signals are let in meanwhile, so
// that SIGTTOU, raised when the job goes on in the background, is noted and ends the attempt
// as it does at the start.
void resumeRaw(int fd, const termios& raw, const sigset_t& open) {
    sigset_t held;
    if (sigprocmask(SIG_SETMASK, &open, &held) != 0) {
        return;
    }
    while (tcsetattr(fd, TCSANOW, &raw) == -1 && errno == EINTR && !anyCaught()) {
    }
    (void)sigprocmask(SIG_SETMASK, &held, nullptr); // the mask it read just now
}

// Blocks until a key or a signal that ends the attempt arrives.
void readKey(int fd, const termios& raw, const sigset_t& open) {
    Ready ready = Ready::interrupted;
    while (ready == Ready::interrupted && !anyCaught()) {
        if (takeContinued()) {
            resumeRaw(fd, raw, open);
        }
        ready = waitForInput(fd, nullptr, open);
    }
    char buf[64];
    if (ready != Ready::input || read(fd, buf, sizeof buf) <= 0) {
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

// One attempt at the wait: the signals that ended it, or none for a key.
sigset_t waitOnce(int fd, const termios& saved) {
    const termios raw = rawMode(saved);
    SavedActions actions{};
    catchSignals(actions, fd, saved);
    // TCSAFLUSH drops type-ahead, such as the rest of a pasted block, so only a fresh key
    // counts. From a background job this raises SIGTTOU, which is noted like any other.
    const bool set = tcsetattr(fd, TCSAFLUSH, &raw) == 0;
    const sigset_t held = heldSignals();
    sigset_t open;
    const bool masked = sigprocmask(SIG_BLOCK, &held, &open) == 0;
    if (set && masked && !anyCaught()) {
        readKey(fd, raw, open);
    }
    // With SIGTTOU blocked the restore succeeds even if the job was put in the background.
    // TCSAFLUSH drops what was typed after the key, such as a key held down, which was meant
    // for the wait and not for the shell that reads the terminal next.
    while (tcsetattr(fd, TCSAFLUSH, &saved) == -1 && errno == EINTR) {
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
#ifndef CLOCKDRIFT_HAVE_PPOLL
    // pselect can watch only descriptors below FD_SETSIZE; one above means a caller that left
    // a thousand open, and no wait beats writing past the set.
    if (fd >= FD_SETSIZE) {
        (void)close(fd);
        return;
    }
#endif
    termios saved{};
    if (tcgetattr(fd, &saved) == 0) {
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
