// SPDX-License-Identifier: MIT
// The entry's grammar: what continues a number, and the value of what was taken.
#include "entry/entry.h"

#include "entry/digit_scan.h"

#include <algorithm>
#include <string>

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
    const std::size_t room = keptDigits - s.kept.size();
    s.kept.append(run.substr(0, room));
    // The digits past the kept ones only say whether the value is above what they show.
    if (run.size() > room && !s.sticky) {
        const std::string_view beyond = run.substr(room);
        s.sticky = zeroSpan(beyond.data(), beyond.size()) < beyond.size();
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
                             ? s.kept.empty()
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
        const std::string_view rest = text.substr(i);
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
            const std::string_view significant = rest.substr(run.zeros, run.length - run.zeros);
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

std::string decimalText(const EntryScan& s) {
    // An exponent mark without digits after it leaves exponentValue at 0: it adds nothing.
    const long long power = s.scale + (s.exponentNegative ? -s.exponentValue : s.exponentValue);
    // Past ±100000 every non-zero value overflows or underflows alike, so the text stays
    // short; a non-zero digit cut off is one trailing 1, which sits strictly between the same
    // two points the whole entry lies between.
    std::string text = s.negative ? "-0." : "0.";
    text += s.kept.empty() ? "0" : s.kept;
    if (s.sticky) {
        text += '1';
    }
    return text + 'e' + std::to_string(std::clamp(power, -100'000LL, 100'000LL));
}

Entry entryValue(const EntryScan& s) {
    if (!s.digits) {
        return {EntryKind::notNumber, {}};
    }
    const Extended value = fromDecimal(decimalText(s).c_str());
    if (isInfinite(value)) {
        return {EntryKind::tooLarge, value};
    }
    if (isZero(value) && !s.kept.empty()) {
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
