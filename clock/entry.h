#pragma once

#include <cstddef>
#include <iosfwd>
#include <string_view>

enum class EntryKind {
    number,    // value holds the entry
    notNumber, // nothing that reads as a number
    tooLarge,  // beyond the extended range; value is an infinity of the entry's sign
    tooSmall,  // not zero, yet rounds to zero; value is a zero of the entry's sign
};

struct Entry {
    EntryKind kind;
    long double value;
};

// Where the grammar stands after the characters taken so far.
struct NumberScan {
    enum Phase { start, mantissa, exponentMark, exponentSign, exponent } phase = start;
    bool digits = false;
    bool point = false;
};

// Takes c into the number if it can continue it.
bool continues(NumberScan& scan, char c);

bool isBlank(char c);

// Length of the leading white space plus the number that follows it.
std::size_t scanEntry(std::string_view text);

// Converts text the scanner took (without the white space) to the nearest extended value.
Entry convertEntry(std::string_view taken);

// Reads one entry, leaving the first character that cannot continue the number unread.
Entry readEntry(std::istream& in);
