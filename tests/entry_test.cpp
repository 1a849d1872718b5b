// SPDX-License-Identifier: MIT
#include "entry/entry.h"
#include "entry_pieces.h"
#include "extended_literal.h"
#include "midpoints.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct EntryCase {
    const char* text;
    EntryKind kind;
    const char* value;  // a double's decimal text, an extended value in hex, or [-]inf
    const char* unread; // what the read must leave in the stream
};

Extended expected(const std::string& value) {
    if (value == "inf" || value == "-inf") {
        return infinity(value[0] == '-');
    }
    if (value.find("0x") != std::string::npos) {
        return hexValue(value);
    }
    return widen(std::strtod(value.c_str(), nullptr));
}

std::ostream& operator<<(std::ostream& os, const EntryCase& c) {
    return os << '"' << c.text << '"';
}

class ReadEntry : public testing::TestWithParam<EntryCase> {};

void expectEntry(const Entry& e, const EntryCase& c) {
    EXPECT_EQ(e.kind, c.kind);
    if (c.kind != EntryKind::notNumber) {
        EXPECT_EQ(e.value, expected(c.value));
    }
}

TEST_P(ReadEntry, ValueAndWhatStaysUnread) {
    const auto& c = GetParam();
    std::size_t taken = 0;
    expectEntry(parseEntry(c.text, &taken), c);
    EXPECT_EQ(std::string_view(c.text).substr(taken), c.unread);
}

// Input arrives in blocks of any size; the entry must not depend on where they split it.
TEST_P(ReadEntry, SameInPieces) {
    const auto& c = GetParam();
    const std::string_view text = c.text;
    for (std::size_t piece : {1U, 2U, 3U}) {
        std::size_t taken = 0;
        expectEntry(readInPieces(text, piece, taken), c);
        EXPECT_EQ(text.substr(taken), c.unread) << "pieces of " << piece;
    }
}

constexpr EntryKind number = EntryKind::number;
constexpr EntryKind none = EntryKind::notNumber;

INSTANTIATE_TEST_SUITE_P(Ordinary, ReadEntry,
                         testing::Values(EntryCase{"1\n", number, "1.0", "\n"},
                                         EntryCase{" \t\n\v\f\r 42", number, "42.0", ""},
                                         EntryCase{"-5", number, "-5.0", ""},
                                         EntryCase{"+7", number, "7.0", ""},
                                         EntryCase{"-0", number, "-0.0", ""},
                                         EntryCase{"0.5", number, "0.5", ""},
                                         EntryCase{"1000.5", number, "1000.5", ""},
                                         EntryCase{"2e301", number, "0xe.eea5d5004981478p+997", ""},
                                         // Correctly rounded to extended, not by way of double.
                                         EntryCase{"0.1", number, "0xc.ccccccccccccccdp-7", ""},
                                         EntryCase{"3.14159265358979323846264338327950288", number,
                                                   "0x1.921FB54442D1846Ap+1", ""}));

INSTANTIATE_TEST_SUITE_P(
    OddSyntax, ReadEntry,
    testing::Values(EntryCase{".5", number, "0.5", ""}, EntryCase{"5.", number, "5.0", ""},
                    EntryCase{"1.e2", number, "100.0", ""},
                    EntryCase{"1E-2", number, "0xa.3d70a3d70a3d70ap-10", ""},
                    EntryCase{"1e", number, "1.0", ""}, EntryCase{"1e+", number, "1.0", ""},
                    EntryCase{"2E-x", number, "2.0", "x"}, EntryCase{"007", number, "7.0", ""},
                    EntryCase{"1E5", number, "1e5", ""}, EntryCase{"0E5", number, "0.0", ""},
                    EntryCase{"-0.0E+9", number, "-0.0", ""},
                    EntryCase{"0.00E-2", number, "0.0", ""},
                    // One sign for the exponent: the second ends the number.
                    EntryCase{"1e+-5", number, "1.0", "-5"},
                    EntryCase{"1e--5", number, "1.0", "-5"},
                    EntryCase{"1e-+5", number, "1.0", "+5"}, EntryCase{"1e5-", number, "1e5", "-"},
                    EntryCase{"00012.50e1", number, "125.0", ""},
                    EntryCase{"0.000125E+4", number, "1.25", ""}));

INSTANTIATE_TEST_SUITE_P(TrailingJunk, ReadEntry,
                         testing::Values(EntryCase{"12abc\n", number, "12.0", "abc\n"},
                                         EntryCase{"1.2.3", number, "0x9.99999999999999ap-3", ".3"},
                                         EntryCase{"1e5e1", number, "1e5", "e1"},
                                         EntryCase{"0x10", number, "0.0", "x10"},
                                         EntryCase{"5 6", number, "5.0", " 6"},
                                         EntryCase{"1,000", number, "1.0", ",000"}));

INSTANTIATE_TEST_SUITE_P(
    OutOfRange, ReadEntry,
    testing::Values(EntryCase{"1e5000", EntryKind::tooLarge, "inf", ""},
                    EntryCase{"-1e5000", EntryKind::tooLarge, "-inf", ""},
                    EntryCase{"1e99999999999999999999", EntryKind::tooLarge, "inf", ""},
                    EntryCase{"1e-5000", EntryKind::tooSmall, "0.0", ""},
                    EntryCase{"-0.0001e-4947", EntryKind::tooSmall, "-0.0", ""},
                    // Zero written with a huge exponent is still zero, not an underflow.
                    EntryCase{"0.000e-99999", number, "0.0", ""},
                    // The smallest subnormal is a valid entry.
                    EntryCase{"4e-4951", number, "0x1p-16445", ""}));

INSTANTIATE_TEST_SUITE_P(
    NoNumber, ReadEntry,
    testing::Values(EntryCase{"", none, "0", ""}, EntryCase{" \n ", none, "0", ""},
                    EntryCase{"abc", none, "0", "abc"}, EntryCase{"inf", none, "0", "inf"},
                    EntryCase{"nan", none, "0", "nan"}, EntryCase{"-", none, "0", ""},
                    EntryCase{"+-5", none, "0", "-5"}, EntryCase{"--5", none, "0", "-5"},
                    EntryCase{".", none, "0", ""}, EntryCase{"-.e5", none, "0", "e5"},
                    EntryCase{"e5", none, "0", "e5"}));

// The midpoint above below × 2^(1-q) written four ways: as a fraction with the point in place,
// as an integer with an exponent, with the point moved to the left and the exponent making up
// for it, and as an integer with ".0" after it, whose zero is another run of digits. tail is
// appended to the digits.
std::vector<std::string> spellings(std::uint64_t below, int q, const std::string& tail) {
    const std::string digits = midpointDigits(below, q);
    const std::string places = std::to_string(q + static_cast<long>(tail.size()));
    std::string fraction;
    if (static_cast<std::size_t>(q) >= digits.size()) {
        fraction = "0." + std::string(static_cast<std::size_t>(q) - digits.size(), '0') + digits;
    } else {
        fraction = digits.substr(0, digits.size() - static_cast<std::size_t>(q)) + "." +
                   digits.substr(digits.size() - static_cast<std::size_t>(q));
    }
    return {fraction + tail, digits + tail + "e-" + places,
            "0.00000" + digits + tail + "e" +
                std::to_string(5 + static_cast<long>(digits.size()) - q),
            digits + tail + ".0e-" + places};
}

// m × 2^(1-q) for the cases below: a 64-bit significand, or a subnormal's when q is 16446.
Extended multipleOf(std::uint64_t m, int q) {
    const bool normal = (m & x87::integerBit) != 0;
    return makeExtended(false, normal ? x87::bias + 63 + 1 - q : 0, m);
}

struct LongCase {
    const char* what;
    std::uint64_t below; // an even multiple of 2^(1-q) that is an extended value, as is the next
    int q;
};

// The entry read whole, and in pieces of one character and of 4096, as blocks would cut it:
// every way must give the same.
void expectRead(const std::string& text, EntryKind kind, Extended value, const char* what) {
    for (std::size_t piece : {text.size(), std::size_t{1}, std::size_t{4096}}) {
        std::size_t taken = 0;
        const Entry e = readInPieces(text, piece, taken);
        EXPECT_EQ(e.kind, kind) << what << ", pieces of " << piece;
        EXPECT_EQ(e.value, value) << what << ", pieces of " << piece << ": " << text.substr(0, 40);
    }
}

// Halfway cases round to even, also with nothing but zeros past the kept digits (in one run,
// across blocks, after the point); the same digits with a 1 far beyond them round up, however
// many digits come between, and whatever digits, points and blocks come after it. The low
// binade's midpoints are the longest there are.
TEST(LongEntry, HalfwayRoundsToEvenAndAnyDigitBeyondRoundsUp) {
    const LongCase cases[] = {
        {"between 1 and its successor", 1ULL << 63, 64},
        {"longest midpoint, below the least normal binade's top", ~0ULL - 1, 16446},
        {"between two subnormals", 2, 16446},
        {"between zero and the least subnormal", 0, 16446},
    };
    const std::string beyond = std::string(49'999, '0') + "1";
    for (const auto& c : cases) {
        const Extended even = multipleOf(c.below, c.q);
        const Extended up = multipleOf(c.below + 1, c.q);
        for (const std::string& tail : {std::string(), std::string(keptDigits + 5000, '0')}) {
            for (const std::string& text : spellings(c.below, c.q, tail)) {
                expectRead(text, c.below == 0 ? EntryKind::tooSmall : EntryKind::number, even,
                           c.what);
            }
        }
        for (const std::string& tail : {beyond, beyond + "000"}) {
            for (const std::string& text : spellings(c.below, c.q, tail)) {
                expectRead(text, EntryKind::number, up, c.what);
            }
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
    Extended value;
};

// Places and exponents far past any int: they saturate rather than wrap.
TEST(LongEntry, HugeRunsOfDigits) {
    constexpr std::size_t hundredMillion = 100'000'000;
    const StreamCase cases[] = {
        {"1", '0', hundredMillion, "e-100000000\n", EntryKind::number, widen(1.0)},
        {"0.", '0', hundredMillion, "1e100000010\n", EntryKind::number, widen(1e9)},
        {"-0.", '0', hundredMillion, "25e+100000001\n", EntryKind::number, widen(-2.5)},
        {"1", '7', hundredMillion, "\n", EntryKind::tooLarge, infinity()},
        {"1e", '9', hundredMillion, "\n", EntryKind::tooLarge, infinity()},
        {"1e-", '9', hundredMillion, "\n", EntryKind::tooSmall, zero()},
        {"0.", '0', hundredMillion, "1\n", EntryKind::tooSmall, zero()},
        {"0.", '0', hundredMillion, "\n", EntryKind::number, zero()},
        {"0e", '9', hundredMillion, "\n", EntryKind::number, zero()},
    };
    for (const auto& c : cases) {
        const Entry e = streamed(c.head, c.fill, c.count, c.tail);
        EXPECT_EQ(e.kind, c.kind) << c.head << c.fill << "..." << c.tail;
        EXPECT_EQ(e.value, c.value) << c.head << c.fill << "..." << c.tail;
    }
}

} // namespace
