// SPDX-License-Identifier: MIT
// The entry read from a descriptor, block by block.
#include "entry/entry.h"
#include "entry/read_some.h"

#include <cerrno>

EntryRead readEntry(int fd) {
    const std::size_t lineLimit = terminalLineLimit(fd);
    EntryScan scan;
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
        const std::size_t taken = size == 0 ? 0 : takeEntry(scan, {buf, size});
        // Nothing tells a cut line from one typed exactly that long: either may lack digits.
        if (lineLimit != 0 && size == lineLimit && buf[size - 1] == '\n' && taken == size - 1) {
            return {{EntryKind::tooLong, {}}, 0};
        }
        if (taken < size) {
            // What follows the entry in its block is not the program's: a file is left just
            // past the entry for whoever reads it next.
            putBack(fd, size - taken);
        }
        if (taken < size || size == 0) {
            return {entryValue(scan), 0};
        }
    }
}
