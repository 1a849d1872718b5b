// SPDX-License-Identifier: MIT
#include "clock/entry.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

struct EntryCase {
    const char* text;
    EntryKind kind;
    long double value;
    const char* unread; // what the read must leave in the stream
};

std::ostream& operator<<(std::ostream& os, const EntryCase& c) {
    return os << '"' << c.text << '"';
}

class ReadEntry : public testing::TestWithParam<EntryCase> {};

void expectEntry(const Entry& e, const EntryCase& c) {
    EXPECT_EQ(e.kind, c.kind);
    if (c.kind != EntryKind::notNumber) {
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(std::signbit(e.value), std::signbit(c.value));
    }
}

TEST_P(ReadEntry, ValueAndWhatStaysUnread) {
    const auto& c = GetParam();
    std::size_t taken = 0;
    expectEntry(readEntry(c.text, &taken), c);
    EXPECT_EQ(std::string_view(c.text).substr(taken), c.unread);
}

// Input arrives in blocks of any size; the entry must not depend on where they split it.
TEST_P(ReadEntry, SameInPieces) {
    const auto& c = GetParam();
    const std::string_view text = c.text;
    for (std::size_t piece : {1U, 2U, 3U}) {
        EntryScan scan;
        std::size_t taken = 0;
        for (std::size_t at = 0; at < text.size(); at += piece) {
            const std::string_view part = text.substr(at, piece);
            const std::size_t n = takeEntry(scan, part);
            taken += n;
            if (n < part.size()) {
                break;
            }
        }
        expectEntry(entryValue(scan), c);
        EXPECT_EQ(text.substr(taken), c.unread) << "pieces of " << piece;
    }
}

constexpr long double inf = std::numeric_limits<long double>::infinity();
constexpr EntryKind number = EntryKind::number;
constexpr EntryKind none = EntryKind::notNumber;

INSTANTIATE_TEST_SUITE_P(
    Ordinary, ReadEntry,
    testing::Values(
        EntryCase{"1\n", number, 1.0L, "\n"}, EntryCase{" \t\n\v\f\r 42", number, 42.0L, ""},
        EntryCase{"-5", number, -5.0L, ""}, EntryCase{"+7", number, 7.0L, ""},
        EntryCase{"-0", number, -0.0L, ""}, EntryCase{"0.5", number, 0.5L, ""},
        EntryCase{"1000.5", number, 1000.5L, ""}, EntryCase{"2e301", number, 2e301L, ""},
        // Correctly rounded to extended, not by way of double.
        EntryCase{"0.1", number, 0.1L, ""},
        EntryCase{"3.14159265358979323846264338327950288", number, 0x1.921FB54442D1846Ap+1L, ""}));

INSTANTIATE_TEST_SUITE_P(
    OddSyntax, ReadEntry,
    testing::Values(EntryCase{".5", number, 0.5L, ""}, EntryCase{"5.", number, 5.0L, ""},
                    EntryCase{"1.e2", number, 100.0L, ""}, EntryCase{"1E-2", number, 0.01L, ""},
                    EntryCase{"1e", number, 1.0L, ""}, EntryCase{"1e+", number, 1.0L, ""},
                    EntryCase{"2E-x", number, 2.0L, "x"}, EntryCase{"007", number, 7.0L, ""},
                    EntryCase{"1E5", number, 1e5L, ""}, EntryCase{"0E5", number, 0.0L, ""},
                    EntryCase{"-0.0E+9", number, -0.0L, ""}, EntryCase{"0.00E-2", number, 0.0L, ""},
                    // One sign for the exponent: the second ends the number.
                    EntryCase{"1e+-5", number, 1.0L, "-5"}, EntryCase{"1e--5", number, 1.0L, "-5"},
                    EntryCase{"1e-+5", number, 1.0L, "+5"}, EntryCase{"1e5-", number, 1e5L, "-"},
                    EntryCase{"00012.50e1", number, 125.0L, ""},
                    EntryCase{"0.000125E+4", number, 1.25L, ""}));

INSTANTIATE_TEST_SUITE_P(TrailingJunk, ReadEntry,
                         testing::Values(EntryCase{"12abc\n", number, 12.0L, "abc\n"},
                                         EntryCase{"1.2.3", number, 1.2L, ".3"},
                                         EntryCase{"1e5e1", number, 1e5L, "e1"},
                                         EntryCase{"0x10", number, 0.0L, "x10"},
                                         EntryCase{"5 6", number, 5.0L, " 6"},
                                         EntryCase{"1,000", number, 1.0L, ",000"}));

INSTANTIATE_TEST_SUITE_P(
    OutOfRange, ReadEntry,
    testing::Values(EntryCase{"1e5000", EntryKind::tooLarge, inf, ""},
                    EntryCase{"-1e5000", EntryKind::tooLarge, -inf, ""},
                    EntryCase{"1e99999999999999999999", EntryKind::tooLarge, inf, ""},
                    EntryCase{"1e-5000", EntryKind::tooSmall, 0.0L, ""},
                    EntryCase{"-0.0001e-4947", EntryKind::tooSmall, -0.0L, ""},
                    // Zero written with a huge exponent is still zero, not an underflow.
                    EntryCase{"0.000e-99999", number, 0.0L, ""},
                    // The smallest subnormal is a valid entry.
                    EntryCase{"4e-4951", number, std::numeric_limits<long double>::denorm_min(),
                              ""}));

INSTANTIATE_TEST_SUITE_P(
    NoNumber, ReadEntry,
    testing::Values(EntryCase{"", none, 0, ""}, EntryCase{" \n ", none, 0, ""},
                    EntryCase{"abc", none, 0, "abc"}, EntryCase{"inf", none, 0, "inf"},
                    EntryCase{"nan", none, 0, "nan"}, EntryCase{"-", none, 0, ""},
                    EntryCase{"+-5", none, 0, "-5"}, EntryCase{"--5", none, 0, "-5"},
                    EntryCase{".", none, 0, ""}, EntryCase{"-.e5", none, 0, "e5"},
                    EntryCase{"e5", none, 0, "e5"}));

using Limbs = std::vector<std::uint64_t>; // base 10^9, least significant first

void mulAdd(Limbs& limbs, std::uint64_t factor, std::uint64_t add) {
    std::uint64_t c = add;
    for (auto& limb : limbs) {
        const std::uint64_t v = limb * factor + c;
        limb = v % 1'000'000'000;
        c = v / 1'000'000'000;
    }
    for (; c != 0; c /= 1'000'000'000) {
        limbs.push_back(c % 1'000'000'000);
    }
}

// The exact decimal digits of the midpoint (2 × below + 1) × 2^-q: that odd number times 5^q,
// the point q places from the right.
std::string midpointDigits(std::uint64_t below, int q) {
    Limbs limbs{0};
    mulAdd(limbs, 1, below);
    mulAdd(limbs, 2, 1);
    int k = 0;
    for (; k + 13 <= q; k += 13) {
        mulAdd(limbs, 1'220'703'125, 0); // 5^13
    }
    for (; k < q; ++k) {
        mulAdd(limbs, 5, 0);
    }
    std::string text = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string part = std::to_string(*it);
        text += std::string(9 - part.size(), '0') + part;
    }
    return text;
}

// The midpoint above below × 2^(1-q) written three ways: as a fraction with the point in place,
// as an integer with an exponent, and with the point moved to the left and the exponent making
// up for it. tail is appended to the digits.
std::vector<std::string> spellings(std::uint64_t below, int q, const std::string& tail) {
    const std::string digits = midpointDigits(below, q);
    const long places = q + static_cast<long>(tail.size());
    std::string fraction;
    if (static_cast<std::size_t>(q) >= digits.size()) {
        fraction = "0." + std::string(static_cast<std::size_t>(q) - digits.size(), '0') + digits;
    } else {
        fraction = digits.substr(0, digits.size() - static_cast<std::size_t>(q)) + "." +
                   digits.substr(digits.size() - static_cast<std::size_t>(q));
    }
    return {fraction + tail, digits + tail + "e-" + std::to_string(places),
            "0.00000" + digits + tail + "e" +
                std::to_string(5 + static_cast<long>(digits.size()) - q)};
}

struct LongCase {
    const char* what;
    std::uint64_t below; // an even multiple of 2^(1-q) that is an extended value, as is the next
    int q;
};

// Halfway cases round to even; the same digits with a 1 far beyond them round up, however many
// digits come between. The low binade's midpoints are the longest there are.
TEST(LongEntry, HalfwayRoundsToEvenAndAnyDigitBeyondRoundsUp) {
    const LongCase cases[] = {
        {"between 1 and its successor", 1ULL << 63, 64},
        {"longest midpoint, below the least normal binade's top", ~0ULL - 1, 16446},
        {"between two subnormals", 2, 16446},
        {"between zero and the least subnormal", 0, 16446},
    };
    const std::string beyond = std::string(49'999, '0') + "1";
    for (const auto& c : cases) {
        const long double even = std::ldexp(static_cast<long double>(c.below), 1 - c.q);
        const long double up = std::ldexp(static_cast<long double>(c.below + 1), 1 - c.q);
        for (const std::string& text : spellings(c.below, c.q, "")) {
            const Entry e = readEntry(text);
            EXPECT_EQ(e.kind, c.below == 0 ? EntryKind::tooSmall : EntryKind::number) << c.what;
            EXPECT_EQ(e.value, even) << c.what << ": " << text.substr(0, 40);
        }
        for (const std::string& text : spellings(c.below, c.q, beyond)) {
            const Entry e = readEntry(text);
            EXPECT_EQ(e.kind, EntryKind::number) << c.what;
            EXPECT_EQ(e.value, up) << c.what << ": " << text.substr(0, 40);
        }
    }
}

// Feeds head, then count copies of a block of fill, then tail, in pieces as a pipe would.
Entry streamed(const std::string& head, char fill, std::size_t count, const std::string& tail) {
    EntryScan scan;
    takeEntry(scan, head);
    const std::string block(1 << 20, fill);
    for (std::size_t k = 0; k < count / block.size(); ++k) {
        takeEntry(scan, block);
    }
    takeEntry(scan, std::string(count % block.size(), fill) + tail);
    return entryValue(scan);
}

struct StreamCase {
    const char* head;
    char fill;
    std::size_t count;
    const char* tail;
    EntryKind kind;
    long double value;
};

// Places and exponents far past any int: they saturate rather than wrap.
TEST(LongEntry, HugeRunsOfDigits) {
    constexpr std::size_t hundredMillion = 100'000'000;
    const StreamCase cases[] = {
        {"1", '0', hundredMillion, "e-100000000\n", EntryKind::number, 1.0L},
        {"0.", '0', hundredMillion, "1e100000010\n", EntryKind::number, 1e9L},
        {"-0.", '0', hundredMillion, "25e+100000001\n", EntryKind::number, -2.5L},
        {"1", '7', hundredMillion, "\n", EntryKind::tooLarge, inf},
        {"1e", '9', hundredMillion, "\n", EntryKind::tooLarge, inf},
        {"1e-", '9', hundredMillion, "\n", EntryKind::tooSmall, 0.0L},
        {"0.", '0', hundredMillion, "1\n", EntryKind::tooSmall, 0.0L},
        {"0.", '0', hundredMillion, "\n", EntryKind::number, 0.0L},
        {"0e", '9', hundredMillion, "\n", EntryKind::number, 0.0L},
    };
    for (const auto& c : cases) {
        const Entry e = streamed(c.head, c.fill, c.count, c.tail);
        EXPECT_EQ(e.kind, c.kind) << c.head << c.fill << "..." << c.tail;
        EXPECT_EQ(e.value, c.value) << c.head << c.fill << "..." << c.tail;
    }
}

} // namespace
