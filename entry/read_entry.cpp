// SPDX-License-Identifier: MIT
// The entry read from a descriptor, block by block.
#include "entry/entry.h"
#include "entry/read_some.h"

#include <cerrno>

EntryRead readEntry(int fd) {
    EntryScan scan;
    // Whatever follows the entry in its block is never read by anyone in this process.
    char buf[1 << 16];
    for (;;) {
        const long n = readSome(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return {{EntryKind::notNumber, {}}, errno};
        }
        const auto size = static_cast<std::size_t>(n);
        if (size == 0 || takeEntry(scan, {buf, size}) < size) {
            return {entryValue(scan), 0};
        }
    }
}
