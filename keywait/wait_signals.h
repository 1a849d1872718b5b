// SPDX-License-Identifier: MIT
#pragma once

// The signals caught while the key wait has the terminal raw (POSIX). Each signal that would
// end or stop the program is noted, one flag a signal, so that the terminal is put back before
// any of them takes its course. A fault cannot wait for that: returning from its handler would
// run the faulting instruction again, so its handler puts the terminal back itself and ends
// the program.

#include <csignal>
#include <termios.h>

constexpr int signalSlots = NSIG;

// The actions the handlers replaced.
struct SavedActions {
    struct sigaction action[signalSlots];
    bool replaced[signalSlots];
};

// The signals the handlers are installed for: every one whose default action ends or stops
// the program and that a handler may catch.
sigset_t watchedSignals();

// Clears the flags and installs the handlers; a signal ignored by whoever started the program
// stays ignored. A fault's handler restores mode on the terminal fd before ending the program.
void catchSignals(SavedActions& saved, int fd, const termios& mode);
void restoreSignals(const SavedActions& saved);

// The signals noted since catchSignals.
bool anyCaught();
sigset_t caughtSignals();

bool isStop(int sig);
bool onlyStops(const sigset_t& set);

// Sends each signal of the set again, with the actions as they were before catchSignals. The
// kernel delivers them in its own order, as it would have without the handlers: a stop stops
// the program (and returns once it is continued), a signal that ends it ends it, at once or
// when it is continued.
void resend(const sigset_t& set);
