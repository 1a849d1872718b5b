// SPDX-License-Identifier: MIT
#include "keywait/input_wait.h"

#include <cerrno>
#include <poll.h>

// One ppoll call does the wait; canWatch refuses negative descriptors, which ppoll would ignore.
bool canWatch(int fd) {
    return fd >= 0;
}

Ready waitForInput(int fd, const timespec* pause, const sigset_t& open) {
    pollfd watched{fd, POLLIN, 0};
    const int n = ppoll(&watched, 1, pause, &open);
    // Hangups and errors also count as input, though only POLLIN is requested.
    if (n > 0) {
        return Ready::input;
    }
    if (n == 0) {
        return Ready::timedOut;
    }
    return errno == EINTR ? Ready::interrupted : Ready::failed;
}
