// SPDX-License-Identifier: MIT
#include "keywait/wait_signals.h"

#include <cerrno>
#include <iterator>
#include <unistd.h>

namespace {

// SIGKILL and SIGSTOP cannot be caught; SIGCHLD, SIGCONT, SIGURG and SIGWINCH end nothing.
// The C library keeps two real-time signals for itself (32 and 33 with glibc), which
// sigaction refuses: those end the program with the terminal raw, as SIGKILL does.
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

// The program's own failures: a real one comes back the moment its handler returns. SIGABRT
// is among them because abort() ends the program by it even when its handler returns.
constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

bool listed(int sig, const int* begin, const int* end) {
    for (const int* p = begin; p != end; ++p) {
        if (*p == sig) {
            return true;
        }
    }
    return false;
}

bool watchable(int sig) {
    if (listed(sig, std::begin(namedSignals), std::end(namedSignals))) {
        return true;
    }
#ifdef SIGRTMIN
    // Real-time signals end the process by default too.
    return sig >= SIGRTMIN && sig <= SIGRTMAX;
#else
    return false;
#endif
}

bool isFault(int sig) {
    return listed(sig, std::begin(faultSignals), std::end(faultSignals));
}

volatile sig_atomic_t caught[signalSlots];
volatile sig_atomic_t continued;

// What a fault's handler restores; set before the handlers are installed.
int faultFd = -1;
termios faultMode{};

void noteSignal(int sig) {
    caught[sig] = 1;
}

void noteContinued(int /*sig*/) {
    continued = 1;
}

bool isWatched(int sig) {
    return watchable(sig) || sig == SIGCONT;
}

// An ignored signal stays ignored, but for SIGCONT: ignoring it never kept a program stopped,
// and the wait must know when it goes on.
bool takeOver(int sig, const struct sigaction& old) {
    return sig == SIGCONT || old.sa_handler != SIG_IGN;
}

bool isStop(int sig) {
    return sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU;
}

// Everything here is async-signal-safe. Once the handler returns the signal, now with its
// default action, is delivered again and ends the program; a real fault ends it as soon as the
// instruction runs again.
void endByFault(int sig) {
    const int saved = errno;
    (void)tcsetattr(faultFd, TCSANOW, &faultMode);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    (void)sigemptyset(&dfl.sa_mask);
    (void)sigaction(sig, &dfl, nullptr);
    (void)raise(sig);
    errno = saved;
}

// The set of the signals for which picked holds. Both calls fail only for what is not a
// signal set or not a signal number, which none here is: a set that could not be emptied
// stays as zeroed, which is empty, and a signal refused is left out, to act on the program
// as it did before the wait.
template <class Picked> sigset_t signalsWhere(Picked picked) {
    sigset_t set{};
    if (sigemptyset(&set) != 0) {
        return set;
    }
    for (int sig = 1; sig < signalSlots; ++sig) {
        if (picked(sig)) {
            (void)sigaddset(&set, sig);
        }
    }
    return set;
}

} // namespace

sigset_t watchedSignals() {
    return signalsWhere(isWatched);
}

// No SA_RESTART: the wait must return so that it can end.
void catchSignals(SavedActions& saved, int fd, const termios& mode) {
    faultFd = fd;
    faultMode = mode;
    for (auto& flag : caught) {
        flag = 0;
    }
    continued = 0;
    struct sigaction sa {};
    sa.sa_mask = watchedSignals();
    for (int sig = 1; sig < signalSlots; ++sig) {
        sa.sa_handler = sig == SIGCONT ? noteContinued : isFault(sig) ? endByFault : noteSignal;
        saved.replaced[sig] = isWatched(sig) && sigaction(sig, nullptr, &saved.action[sig]) == 0 &&
                              takeOver(sig, saved.action[sig]) && sigaction(sig, &sa, nullptr) == 0;
    }
}

void restoreSignals(const SavedActions& saved) {
    for (int sig = 1; sig < signalSlots; ++sig) {
        if (saved.replaced[sig]) {
            (void)sigaction(sig, &saved.action[sig], nullptr); // put back what it gave us
        }
    }
}

bool anyCaught() {
    for (int sig = 1; sig < signalSlots; ++sig) {
        if (caught[sig] != 0) {
            return true;
        }
    }
    return false;
}

sigset_t caughtSignals() {
    return signalsWhere([](int sig) { return caught[sig] != 0; });
}

bool onlyStops(const sigset_t& set) {
    for (int sig = 1; sig < signalSlots; ++sig) {
        if (sigismember(&set, sig) == 1 && !isStop(sig)) {
            return false;
        }
    }
    return true;
}

bool takeContinued() {
    const bool was = continued != 0;
    continued = 0;
    return was;
}

void resend(const sigset_t& set) {
    sigset_t before;
    const bool blocked = sigprocmask(SIG_BLOCK, &set, &before) == 0;
    for (int sig = 1; sig < signalSlots; ++sig) {
        if (sigismember(&set, sig) == 1) {
            (void)raise(sig); // cannot fail: each was caught, so it is a valid signal
        }
    }
    if (blocked) {
        (void)sigprocmask(SIG_SETMASK, &before, nullptr);
    }
}
