// The whole dialogue, run as a user runs it: at a terminal, and with piped input.
#include "terminal.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

const std::string header =
    "This is a clock made jointly by Pellard and Kovrin which converts time at the North Pole "
    "which is a circular orbit to an eliptical one using 30 digits of the mathematical constant "
    "PI\n\n\n"
    "The maximum number of years that can be simulated is 20e+300 years.\n\n\n\n"
    "Enter the number of years to simulate: ";

const std::string reportForOne =
    "\n\n"
    "The difference in number of seconds =  12776\n\n"
    "The difference in number of years =  0.000404836\n\n"
    "The difference in number of light years = 0.000405137\n\n"
    "Diffference between flash clock and the C Clock per year = 365.58 seconds\n\n"
    "Difference between clock formula and sidereal time per year = 6.09326166 minutes\n\n"
    "Diffference between flash clock and the C Clock = 365 seconds\n\n"
    "Difference between clock formula and sidereal time = 6.09326 minutes\n\n"
    "Distance between New York and San Francisco =  4125.91 kilometres\n\n"
    "Difference in time based on above distance = 4.78315 %\n\n"
    "Difference in time using 10000 digits of PI = 0.00750072 seconds\n\n";

bool exitedZero(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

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

} // namespace
