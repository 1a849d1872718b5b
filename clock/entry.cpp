// SPDX-License-Identifier: MIT
#include "clock/entry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

long long saturated(long long value) {
    return std::clamp(value, -exponentLimit, exponentLimit);
}

std::size_t digitRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n])) {
        ++n;
    }
    return n;
}

// Leading zeros carry no digit, only (after the point) a place.
std::string_view dropLeadingZeros(EntryScan& s, std::string_view run) {
    if (!s.kept.empty()) {
        return run;
    }
    const std::size_t zeros = std::min(run.find_first_not_of('0'), run.size());
    if (s.point) {
        s.scale = saturated(s.scale - static_cast<long long>(zeros));
    }
    return run.substr(zeros);
}

void takeMantissaDigits(EntryScan& s, std::string_view run) {
    s.digits = true;
    run = dropLeadingZeros(s, run);
    if (!s.point) {
        s.scale = saturated(s.scale + static_cast<long long>(run.size()));
    }
    const std::size_t room = keptDigits - s.kept.size();
    s.kept.append(run.substr(0, room));
    if (run.size() > room) {
        // The digits past the kept ones only say whether the value is above what they show.
        unsigned char any = 0;
        for (char c : run.substr(room)) {
            any |= static_cast<unsigned char>(c ^ '0');
        }
        s.sticky = s.sticky || any != 0;
    }
}

void takeExponentDigits(EntryScan& s, std::string_view run) {
    for (std::size_t k = 0; k < run.size() && s.exponentValue < exponentLimit; ++k) {
        s.exponentValue = std::min(s.exponentValue * 10 + (run[k] - '0'), exponentLimit);
    }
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
        if (const std::size_t run = digitRun(rest); run > 0) {
            if (s.phase == EntryScan::start || s.phase == EntryScan::mantissa) {
                s.phase = EntryScan::mantissa;
                takeMantissaDigits(s, rest.substr(0, run));
            } else {
                s.phase = EntryScan::exponent;
                takeExponentDigits(s, rest.substr(0, run));
            }
            i += run;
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

namespace {

long readSome(int fd, char* buf, std::size_t size) {
#ifdef _WIN32
    return _read(fd, buf, static_cast<unsigned>(size));
#else
    return read(fd, buf, size);
#endif
}

} // namespace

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
