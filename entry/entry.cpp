// SPDX-License-Identifier: MIT
// The entry's grammar: what continues a number, and the value of what was taken.
#include "entry/entry.h"

#include "entry/digit_scan.h"

#include <algorithm>
#include <charconv>

namespace {

bool isSign(char c) {
    return c == '+' || c == '-';
}

long long saturated(long long value) {
    return std::clamp(value, -exponentLimit, exponentLimit);
}

// Zeros before the first significant digit carry no digit, only (after the point) a place.
void takeLeadingZeros(EntryScan& s, std::size_t zeros) {
    s.digits = s.digits || zeros > 0;
    if (s.point) {
        s.scale = saturated(s.scale - static_cast<long long>(zeros));
    }
}

void takeMantissaDigits(EntryScan& s, std::string_view run) {
    s.digits = true;
    if (!s.point) {
        s.scale = saturated(s.scale + static_cast<long long>(run.size()));
    }
    const std::size_t taken = std::min(run.size(), keptDigits - s.keptCount);
    std::copy_n(run.data(), taken, s.kept.data() + s.keptCount);
    s.keptCount += taken;
    // The digits past the kept ones only say whether the value is above what they show.
    if (run.size() > taken && !s.sticky) {
        const std::size_t beyond = run.size() - taken;
        s.sticky = zeroSpan(run.data() + taken, beyond) < beyond;
    }
}

// Once the value saturates, the digits that follow change nothing: at most 16 are taken.
void takeExponentDigits(EntryScan& s, std::string_view run) {
    for (std::size_t k = 0; k < run.size() && s.exponentValue < exponentLimit; ++k) {
        s.exponentValue = std::min(s.exponentValue * 10 + (run[k] - '0'), exponentLimit);
    }
}

// The digits at the start of text: how many there are, and how many of them are leading zeros
// that add nothing (those before the first kept digit of the mantissa, or before the
// exponent's first non-zero digit).
struct DigitRun {
    std::size_t length; // every digit, those zeros included
    std::size_t zeros;
};

DigitRun digitsAt(const EntryScan& s, std::string_view text) {
    const bool leading = s.phase == EntryScan::start || s.phase == EntryScan::mantissa
                             ? s.keptCount == 0
                             : s.exponentValue == 0;
    const std::size_t zeros = leading ? zeroSpan(text.data(), text.size()) : 0;
    return {zeros + digitSpan(text.data() + zeros, text.size() - zeros), zeros};
}

// One character that is not a digit of the mantissa or exponent: whether it continues the
// number, and where the grammar then stands.
bool takeOther(EntryScan& s, char c) {
    switch (s.phase) {
    case EntryScan::start:
        if (isSign(c)) {
            s.negative = c == '-';
            s.phase = EntryScan::mantissa;
            return true;
        }
        [[fallthrough]];
    case EntryScan::mantissa:
        if (c == '.' && !s.point) {
            s.point = true;
            s.phase = EntryScan::mantissa;
            return true;
        }
        if ((c == 'e' || c == 'E') && s.digits) {
            s.phase = EntryScan::exponentMark;
            return true;
        }
        return false;
    case EntryScan::exponentMark:
        if (isSign(c)) {
            s.exponentNegative = c == '-';
            s.phase = EntryScan::exponentSign;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t takeEntry(EntryScan& s, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && s.phase != EntryScan::ended) {
        std::string_view rest = text;
        rest.remove_prefix(i);
        if (s.phase == EntryScan::blank) {
            while (i < text.size() && isBlank(text[i])) {
                ++i;
            }
            if (i < text.size()) {
                s.phase = EntryScan::start;
            }
            continue;
        }
        if (const DigitRun run = digitsAt(s, rest); run.length > 0) {
            const std::string_view significant(rest.data() + run.zeros, run.length - run.zeros);
            if (s.phase == EntryScan::start || s.phase == EntryScan::mantissa) {
                s.phase = EntryScan::mantissa;
                takeLeadingZeros(s, run.zeros);
                if (!significant.empty()) {
                    takeMantissaDigits(s, significant);
                }
            } else {
                s.phase = EntryScan::exponent;
                takeExponentDigits(s, significant);
            }
            i += run.length;
            continue;
        }
        if (!takeOther(s, text[i])) {
            s.phase = EntryScan::ended;
            break;
        }
        ++i;
    }
    return i;
}

DecimalText decimalText(const EntryScan& s) {
    // An exponent mark without digits after it leaves exponentValue at 0: it adds nothing.
    const long long power = s.scale + (s.exponentNegative ? -s.exponentValue : s.exponentValue);
    DecimalText text;
    char* p = text.data();
    if (s.negative) {
        *p++ = '-';
    }
    *p++ = '0';
    *p++ = '.';
    if (s.keptCount == 0) {
        *p++ = '0';
    }
    p = std::copy_n(s.kept.data(), s.keptCount, p);
    // A non-zero digit cut off is one trailing 1, which sits strictly between the same two
    // points the whole entry lies between.
    if (s.sticky) {
        *p++ = '1';
    }
    *p++ = 'e';
    // Past the limit every non-zero value overflows or underflows alike, so the text stays
    // short.
    const long long shown = std::clamp(power, -exponentTextLimit, exponentTextLimit);
    p = std::to_chars(p, text.data() + text.size() - 1, shown).ptr;
    *p = '\0';
    return text;
}

Entry entryValue(const EntryScan& s) {
    if (!s.digits) {
        return {EntryKind::notNumber, {}};
    }
    const DecimalText text = decimalText(s);
    const Extended value = fromDecimal(text.data());
    if (isInfinite(value)) {
        return {EntryKind::tooLarge, value};
    }
    if (isZero(value) && s.keptCount > 0) {
        return {EntryKind::tooSmall, value};
    }
    return {EntryKind::number, value};
}

Entry parseEntry(std::string_view text, std::size_t* taken) {
    EntryScan scan;
    const std::size_t n = takeEntry(scan, text);
    if (taken != nullptr) {
        *taken = n;
    }
    return entryValue(scan);
}
