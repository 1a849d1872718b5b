// SPDX-License-Identifier: MIT
#pragma once

// An entry fed to the scanner in pieces of a fixed size, as blocks from a pipe arrive; for
// the tests and the fuzz target that hold it to the entry read whole.

#include "entry/entry.h"

#include <cstddef>
#include <string_view>

// The entry, and in taken how many characters the scanner used.
inline Entry readInPieces(std::string_view text, std::size_t piece, std::size_t& taken) {
    EntryScan scan;
    taken = 0;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::string_view part = text.substr(at, piece);
        const std::size_t n = takeEntry(scan, part);
        taken += n;
        if (n < part.size()) {
            break;
        }
    }
    return entryValue(scan);
}
