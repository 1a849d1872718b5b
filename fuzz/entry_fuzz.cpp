// SPDX-License-Identifier: MIT
// Entry reading on arbitrary bytes: the scanner stays inside its input, reading the input in
// pieces takes exactly what reading it whole takes, strtold accepts what it accepts, and the
// value is that of the whole scanned text.
#include "entry/entry.h"
#include "entry_pieces.h"
#include "extended/extended.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool same(const Entry& a, const Entry& b) {
    return a.kind == b.kind && (a.kind == EntryKind::notNumber || a.value == b.value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sets the piece size; the rest is the input.
    const std::size_t piece = 1 + data[0] % 16;
    // The scanner sees the fuzzer's own buffer, so reading one byte past it is caught.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t end = 0;
    const Entry entry = parseEntry(text, &end);
    check(end <= text.size());

    std::size_t pieceEnd = 0;
    check(same(readInPieces(text, piece, pieceEnd), entry));
    check(pieceEnd == end);

    std::size_t start = 0;
    while (start < end && isBlank(text[start])) {
        ++start;
    }
    const std::string taken(text.substr(start, end - start));
    // strtold judges the syntax; the value is the whole scanned text converted at once, not
    // the scanner's shortened copy of it.
    char* stop = nullptr;
    static_cast<void>(std::strtold(taken.c_str(), &stop));
    if (entry.kind == EntryKind::notNumber) {
        check(stop == taken.c_str());
    } else {
        check(stop != taken.c_str());
        const Extended expected = fromDecimal(taken.c_str());
        check(entry.value == expected);
        check((entry.kind == EntryKind::tooLarge) == isInfinite(expected));
        check(entry.kind != EntryKind::tooSmall || isZero(expected));
    }
    return 0;
}
