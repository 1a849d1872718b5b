// SPDX-License-Identifier: MIT
#pragma once

#include "extended/extended.h"

#include <array>
#include <cstddef>
#include <string_view>

enum class EntryKind {
    number,    // value holds the entry
    notNumber, // nothing that reads as a number
    tooLarge,  // beyond the extended range; value is an infinity of the entry's sign
    tooSmall,  // not zero, yet rounds to zero; value is a zero of the entry's sign
    tooLong,   // typed at a terminal, it ran to the end of the longest line the terminal
               // keeps, whose rest is lost; value is unset
};

struct Entry {
    EntryKind kind;
    Extended value;
};

// Every value halfway between two neighbouring extended values, and every extended value, has
// at most 11,515 significant decimal digits (the most belong to the midpoints just below 2^-16381,
// odd multiples of 2^-16446). Two entries that agree in more leading digits than that, and
// both have a non-zero digit further on, lie between the same two such points, so they round
// alike: the digits past this many only count as "some are not zero".
constexpr std::size_t keptDigits = 11'520;

// Saturation bound for decimal exponents: far beyond the extended range, far below overflow.
constexpr long long exponentLimit = 1'000'000'000'000'000;

// What the entry read so far says, in constant space however long it is.
struct EntryScan {
    enum Phase { blank, start, mantissa, exponentMark, exponentSign, exponent, ended };
    Phase phase = blank;
    bool negative = false;
    bool digits = false; // the mantissa has a digit
    bool point = false;
    // The leading significant digits: the first keptCount of kept. Held in the scan itself, so
    // that reading an entry allocates nothing.
    std::array<char, keptDigits> kept;
    std::size_t keptCount = 0;
    bool sticky = false; // a non-zero digit beyond those
    long long scale = 0; // the value is 0.kept × 10^(scale ± exponentValue), both saturated
    bool exponentNegative = false;
    long long exponentValue = 0;
};

bool isBlank(char c);

// Takes the leading white space and then the characters that continue the number, and returns
// how many it took: fewer than text.size() once a character cannot continue it. Text can come
// in pieces of any size; the result is the same as for the whole.
std::size_t takeEntry(EntryScan& scan, std::string_view text);

// Room for the decimal text of any scan: "-0.", the kept digits, a 1 for those cut off, 'e', an
// exponent of at most 100000 in either direction, and the terminating null.
constexpr long long exponentTextLimit = 100'000;
constexpr std::size_t decimalTextSize = 3 + keptDigits + 1 + 1 + 7 + 1;
using DecimalText = std::array<char, decimalTextSize>;

// What was taken as plain decimal text of bounded length with the same nearest extended value:
// the kept digits, a 1 after them when a non-zero digit was cut off, and the exponent; a
// null-terminated string.
DecimalText decimalText(const EntryScan& scan);

// The nearest extended value to what was taken.
Entry entryValue(const EntryScan& scan);

// One whole entry from text; taken, when given, receives how many characters it used.
Entry parseEntry(std::string_view text, std::size_t* taken = nullptr);

struct EntryRead {
    Entry entry;
    int error; // errno of a failed read, else 0
};

// Reads one entry from a file descriptor, in blocks, stopping at the block where it ends. A
// file is left just past the entry; from a pipe or a terminal the rest of that block is gone.
// An entry that runs to the end of a terminal line as long as the terminal keeps is tooLong.
EntryRead readEntry(int fd);
