// The whole dialogue, run as a user runs it: at a terminal, and with piped input.
#include "report_table.h"
#include "terminal.h"

#include <gtest/gtest.h>

namespace {

const std::string header =
    "This is a clock made jointly by Pellard and Kovrin which converts time at the North Pole "
    "which is a circular orbit to an eliptical one using 30 digits of the mathematical constant "
    "PI\n\n\n"
    "The maximum number of years that can be simulated is 20e+300 years.\n\n\n\n"
    "Enter the number of years to simulate: ";

const std::string reportForOne = reportText(reportTable().front());

// Types entry and Enter at the prompt, presses a key once the program waits for one, and
// returns everything the terminal showed.
std::string converse(const std::string& entry) {
    Session s = startSession({CLOCKDRIFT_PROGRAM});
    EXPECT_TRUE(readUntil(s, "simulate: "));
    send(s, entry + "\r");
    EXPECT_TRUE(waitForMode(s, true));
    send(s, "k");
    EXPECT_TRUE(exitedZero(finish(s)));
    return s.output;
}

TEST(Dialogue, TranscriptAtTerminal) {
    EXPECT_EQ(converse("1"), withCrLf(header + "1\n" + reportForOne));
}

struct MessageCase {
    const char* entry;
    const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << '"' << c.entry << '"';
}

class Messages : public testing::TestWithParam<MessageCase> {};

TEST_P(Messages, OneLineAnswer) {
    const auto& c = GetParam();
    const std::string expected = withCrLf(header + c.entry + "\n" + "\n" + c.message + "\n");
    EXPECT_EQ(converse(c.entry), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Messages,
    testing::Values(MessageCase{"0", "The minimum number of years that can be simulated is 1..."},
                    MessageCase{"-0", "The minimum number of years that can be simulated is 1..."},
                    MessageCase{"0e-99999",
                                "The minimum number of years that can be simulated is 1..."},
                    MessageCase{"-5", "Negative number of years do not exist..."},
                    MessageCase{"abc", "The number of years must be a number..."},
                    MessageCase{"inf", "The number of years must be a number..."},
                    MessageCase{"1e5000", "The number of years is too large to simulate..."},
                    MessageCase{"1e-5000", "The number of years is too small to simulate..."},
                    MessageCase{"-1e5000", "Negative number of years do not exist..."},
                    MessageCase{"-1e-5000", "Negative number of years do not exist..."}));

struct PipedCase {
    const char* input;
    std::string expected;
};

void PrintTo(const PipedCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.input);
}

class Piped : public testing::TestWithParam<PipedCase> {};

// Without a controlling terminal there is no key to wait for: the program must end by itself.
TEST_P(Piped, ExactBytesWithoutTerminal) {
    std::string output;
    EXPECT_TRUE(exitedZero(runDetached(GetParam().input, output)));
    EXPECT_EQ(output, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Piped,
    testing::Values(PipedCase{"1\n", header + reportForOne},
                    PipedCase{"\n\n  1abc\nmore\n", header + reportForOne},
                    PipedCase{"", header + "\nThe number of years must be a number...\n"},
                    PipedCase{"-", header + "\nThe number of years must be a number...\n"}));

// The whole output, byte for byte, for every entry of the report table.
class PipedReport : public testing::TestWithParam<ReportCase> {};

TEST_P(PipedReport, ExactBytes) {
    std::string output;
    EXPECT_TRUE(exitedZero(runDetached(std::string(GetParam().entry) + "\n", output)));
    EXPECT_EQ(output, header + reportText(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Entries, PipedReport, testing::ValuesIn(reportTable()));

} // namespace
