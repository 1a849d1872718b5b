// SPDX-License-Identifier: MIT
#include "keywait/input_wait.h"

#include <cerrno>
#include <sys/select.h>

// A descriptor above the set's size means a caller that left a thousand open; no wait beats
// writing past the set.
bool canWatch(int fd) {
    return fd >= 0 && fd < FD_SETSIZE;
}

Ready waitForInput(int fd, const timespec* pause, const sigset_t& open) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    const int n = pselect(fd + 1, &set, nullptr, nullptr, pause, &open);
    if (n > 0) {
        return Ready::input;
    }
    if (n == 0) {
        return Ready::timedOut;
    }
    return errno == EINTR ? Ready::interrupted : Ready::failed;
}
