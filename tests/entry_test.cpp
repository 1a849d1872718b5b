#include "clock/entry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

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

TEST_P(ReadEntry, ValueAndWhatStaysUnread) {
    const auto& c = GetParam();
    std::istringstream in(c.text);
    const Entry e = readEntry(in);
    EXPECT_EQ(e.kind, c.kind);
    if (c.kind != EntryKind::notNumber) {
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(std::signbit(e.value), std::signbit(c.value));
    }
    in.clear();
    const std::string rest{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(rest, c.unread);
    EXPECT_EQ(scanEntry(c.text), std::string_view(c.text).size() - rest.size());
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
                    EntryCase{"2E-x", number, 2.0L, "x"}, EntryCase{"007", number, 7.0L, ""}));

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

} // namespace
