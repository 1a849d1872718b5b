// SPDX-License-Identifier: MIT
// What the dialogue answers each kind of entry with, and the bytes it writes for it.
#include "captured.h"
#include "clock/dialogue.h"
#include "entry/entry.h"
#include "expected.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A null message also picks the branch in KindAndText: the answer must then have no message and
// the output must begin as the report does.
struct AnswerCase {
    const char* entry;
    Answer answer;
    const char* message; // nullptr: no message
};

// GoogleTest finds this by argument-dependent lookup and names a case by its entry; without it a
// failure would show the struct's raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << '"' << c.entry << '"';
}

constexpr const char* zero = "The minimum number of years that can be simulated is 1...";
constexpr const char* negative = "Negative number of years do not exist...";

class Answers : public testing::TestWithParam<AnswerCase> {};

// The cases hold sign and zero above range: -1e5000 and -1e-5000 are negative, though 1e5000 is
// tooLarge and 1e-5000 tooSmall, and 0e-99999 is zero.
TEST_P(Answers, KindAndText) {
    const AnswerCase& c = GetParam();
    const Entry entry = parseEntry(c.entry);
    EXPECT_EQ(answerTo(entry), c.answer);
    // A capture without a value becomes an empty string, which fails the output check of either
    // branch.
    const std::string out = captured([&](std::FILE* f) { writeAnswer(f, entry); }).value_or("");
    if (c.message != nullptr) {
        EXPECT_STREQ(messageOf(c.answer), c.message);
        EXPECT_EQ(out, std::string("\n") + c.message + "\n");
    } else {
        EXPECT_EQ(messageOf(c.answer), nullptr);
        // 41 is the two newlines and the 39 characters of the label, its two trailing spaces
        // included; the figure after them is not compared here.
        EXPECT_EQ(out.substr(0, 41), "\n\nThe difference in number of seconds =  ");
    }
}

// The limits line names neither bound: entries beyond them still get the report.
INSTANTIATE_TEST_SUITE_P(
    Entries, Answers,
    testing::Values(
        AnswerCase{"1", Answer::report, nullptr}, AnswerCase{"0.5", Answer::report, nullptr},
        AnswerCase{"1e301", Answer::report, nullptr},
        AnswerCase{"4e-4951", Answer::report, nullptr}, AnswerCase{"0", Answer::zero, zero},
        AnswerCase{"-0", Answer::zero, zero}, AnswerCase{"0e-99999", Answer::zero, zero},
        AnswerCase{"-5", Answer::negative, negative},
        AnswerCase{"-4e-4951", Answer::negative, negative},
        AnswerCase{"-1e5000", Answer::negative, negative},
        AnswerCase{"-1e-5000", Answer::negative, negative},
        AnswerCase{"abc", Answer::notNumber, "The number of years must be a number..."},
        AnswerCase{"", Answer::notNumber, "The number of years must be a number..."},
        AnswerCase{"1e5000", Answer::tooLarge, "The number of years is too large to simulate..."},
        AnswerCase{"1e-5000", Answer::tooSmall,
                   "The number of years is too small to simulate..."}));

// An entry the terminal cut: its own message, never the answer to the digits that are left.
TEST(Answers, CutAtTheTerminalsLineLimit) {
    const Entry entry{EntryKind::tooLong, {}};
    EXPECT_EQ(answerTo(entry), Answer::tooLong);
    EXPECT_EQ(captured([&](std::FILE* f) { writeAnswer(f, entry); }),
              "\nThe number of years is too long to type at a terminal...\n");
}

TEST(Answers, ReportIsTheWholeReport) {
    EXPECT_EQ(captured([](std::FILE* out) { writeAnswer(out, parseEntry("1")); }),
              expectedFor("1").answer);
}

} // namespace
