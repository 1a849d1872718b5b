// SPDX-License-Identifier: MIT
#pragma once

// The signals caught while the key wait has the terminal raw (POSIX). Each signal that would
// end or stop the program is noted, one flag a signal, so that the terminal is put back before
// any of them takes its course. A fault cannot wait for that: returning from its handler would
// run the faulting instruction again, so its handler puts the terminal back itself and ends
// the program. SIGCONT is noted apart: a stop that cannot be caught (SIGSTOP) leaves whoever
// took the terminal meanwhile free to change its mode, so the wait takes its own up again.

#include <csignal>
#include <termios.h>

constexpr int signalSlots = NSIG;

// The actions the handlers replaced.
struct SavedActions {
    struct sigaction action[signalSlots];
    bool replaced[signalSlots];
};

// The signals the handlers are installed for: every one whose default action ends or stops
// the program and that a handler may catch, and SIGCONT. The wait holds them blocked but
// while it sleeps, so that none slips in between a check and the sleep.
sigset_t watchedSignals();

// Clears the flags and installs the handlers; a signal ignored by whoever started the program
// stays ignored. A fault's handler restores mode on the terminal fd before ending the program.
void catchSignals(SavedActions& saved, int fd, const termios& mode);
void restoreSignals(const SavedActions& saved);

// The signals noted since catchSignals, SIGCONT apart.
bool anyCaught();
sigset_t caughtSignals();
bool onlyStops(const sigset_t& set);

// Whether the program was continued since catchSignals or the last call; clears the note.
bool takeContinued();

// Sends each signal of the set again, with the actions as they were before catchSignals. The
// kernel delivers them in its own order, as it would have without the handlers: a stop stops
// the program (and returns once it is continued), a signal that ends it ends it, at once or
// when it is continued.
void resend(const sigset_t& set);
