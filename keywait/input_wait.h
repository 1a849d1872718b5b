// SPDX-License-Identifier: MIT
#pragma once

// Waiting until the terminal can be read, with the watched signals let in only while waiting,
// so that none slips in between a check and the wait. The build takes one file: ppoll
// (input_wait_ppoll.cpp), which watches a descriptor of any number, where the C library has
// it; pselect (input_wait_pselect.cpp), which watches only those below FD_SETSIZE, elsewhere.

#include <csignal>
#include <ctime>

enum class Ready { input, timedOut, interrupted, failed };

// Whether fd is one the wait can watch.
bool canWatch(int fd);

// Waits until fd can be read, a signal of those open arrives or the pause (if any) ends.
Ready waitForInput(int fd, const timespec* pause, const sigset_t& open);
