// SPDX-License-Identifier: MIT
// The order of the dialogue's input and output, and the exit status.
#include "clock/dialogue.h"
#include "entry/entry.h"
#include "keywait/keywait.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Writes out what standard output still buffers; the error number of any failed write to it
// so far, or 0. errno is cleared before each part is written, so it holds the failed write's
// error.
int flushOutput() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

int fail(const char* what, int error) {
    (void)std::fprintf(stderr, "clockdrift: %s error: %s\n", what, std::strerror(error));
    return 1;
}

} // namespace

int main() {
    errno = 0;
    writeHeader(stdout);
    // Nobody can see the prompt, so nobody should be asked to answer it.
    if (const int error = flushOutput()) {
        return fail("write", error);
    }
    const EntryRead read = readEntry(0) /* standard input */;
    if (read.error != 0) {
        return fail("read", read.error);
    }
    errno = 0;
    writeAnswer(stdout, read.entry);
    if (const int error = flushOutput()) {
        return fail("write", error);
    }
    // The wait only keeps the answer in view; with the output going elsewhere there is none.
    const bool terminal = outputIsTerminal();
    // Some file systems (NFS, some FUSE ones) report a failed write only when the file is
    // closed.
    errno = 0;
    if (std::fclose(stdout) != 0) {
        return fail("write", errno != 0 ? errno : EIO);
    }
    if (terminal) {
        waitForKey();
    }
    return 0;
}
