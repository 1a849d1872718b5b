// SPDX-License-Identifier: MIT
// Entry reading on arbitrary bytes: the scanner stays inside its input, reading the input in
// pieces takes exactly what reading it whole takes, and the value is what strtold makes of the
// scanned text.
#include "clock/entry.h"
#include "tests/entry_pieces.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The x87 pattern of a long double: the fuzzer runs where long double is that format.
Extended pattern(long double v) {
    Extended x;
    std::memcpy(&x.significand, &v, sizeof x.significand);
    std::memcpy(&x.signExponent, reinterpret_cast<const char*>(&v) + sizeof x.significand,
                sizeof x.signExponent);
    return x;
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
    const Entry entry = readEntry(text, &end);
    check(end <= text.size());

    std::size_t pieceEnd = 0;
    check(same(readInPieces(text, piece, pieceEnd), entry));
    check(pieceEnd == end);

    std::size_t start = 0;
    while (start < end && isBlank(text[start])) {
        ++start;
    }
    const std::string taken(text.substr(start, end - start));
    char* stop = nullptr;
    const long double expected = std::strtold(taken.c_str(), &stop);
    if (entry.kind == EntryKind::notNumber) {
        check(stop == taken.c_str());
    } else {
        check(stop != taken.c_str());
        check(entry.value == pattern(expected));
        check((entry.kind == EntryKind::tooLarge) == std::isinf(expected));
        check(entry.kind != EntryKind::tooSmall || expected == 0);
    }
    return 0;
}
