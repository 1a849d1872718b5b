#include "clock/entry.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

} // namespace

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool continues(NumberScan& scan, char c) {
    switch (scan.phase) {
    case NumberScan::start:
        if (isSign(c)) {
            scan.phase = NumberScan::mantissa;
            return true;
        }
        [[fallthrough]];
    case NumberScan::mantissa:
        if (isDigit(c)) {
            scan.phase = NumberScan::mantissa;
            scan.digits = true;
            return true;
        }
        if (c == '.' && !scan.point) {
            scan.phase = NumberScan::mantissa;
            scan.point = true;
            return true;
        }
        if ((c == 'e' || c == 'E') && scan.digits) {
            scan.phase = NumberScan::exponentMark;
            return true;
        }
        return false;
    case NumberScan::exponentMark:
        if (isSign(c)) {
            scan.phase = NumberScan::exponentSign;
            return true;
        }
        [[fallthrough]];
    case NumberScan::exponentSign:
    case NumberScan::exponent:
        if (isDigit(c)) {
            scan.phase = NumberScan::exponent;
            return true;
        }
        return false;
    }
    return false;
}

std::size_t scanEntry(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    NumberScan scan;
    while (i < text.size() && continues(scan, text[i])) {
        ++i;
    }
    return i;
}

Entry convertEntry(std::string_view taken) {
    // An exponent mark without digits after it adds nothing, so the number ends before it.
    const std::size_t mark = taken.find_first_of("eE");
    std::string_view mantissa = taken.substr(0, mark);
    const bool exponentDigits =
        mark != std::string_view::npos && taken.find_first_of("0123456789", mark) != taken.npos;
    if (mantissa.find_first_of("0123456789") == mantissa.npos) {
        return {EntryKind::notNumber, 0.0L};
    }
    // The C locale is never changed, so strtold reads "." as the decimal point and rounds
    // correctly to the nearest extended value.
    const std::string number(exponentDigits ? taken : mantissa);
    const long double value = std::strtold(number.c_str(), nullptr);
    if (std::isinf(value)) {
        return {EntryKind::tooLarge, value};
    }
    if (value == 0 && mantissa.find_first_of("123456789") != mantissa.npos) {
        return {EntryKind::tooSmall, value};
    }
    return {EntryKind::number, value};
}

Entry readEntry(std::istream& in) {
    using traits = std::istream::traits_type;
    while (!traits::eq_int_type(in.peek(), traits::eof()) &&
           isBlank(traits::to_char_type(in.peek()))) {
        in.get();
    }
    std::string taken;
    NumberScan scan;
    for (auto c = in.peek(); !traits::eq_int_type(c, traits::eof()); c = in.peek()) {
        if (!continues(scan, traits::to_char_type(c))) {
            break;
        }
        taken.push_back(traits::to_char_type(in.get()));
    }
    return convertEntry(taken);
}
