// SPDX-License-Identifier: MIT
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
    Session s = startSession({programPath()});
    EXPECT_TRUE(readUntil(s, "simulate: "));
    send(s, entry + "\r");
    EXPECT_TRUE(waitForMode(s, true));
    send(s, "k");
    EXPECT_TRUE(exitedZero(finish(s)));
    return s.output;
}

TEST(Program, TranscriptAtTerminal) {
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

struct ShellCase {
    const char* what;
    const char* script; // $0 is the program, $1 a scratch file
    int status;
    std::string output;
};

void PrintTo(const ShellCase& c, std::ostream* os) {
    *os << c.what;
}

class ShellRun : public testing::TestWithParam<ShellCase> {};

// Whatever reaches standard output of the script: errors are sent there with 2>&1.
TEST_P(ShellRun, StatusAndOutput) {
    const std::string scratch = testing::TempDir() + "clockdrift-shell-run";
    std::string output;
    const auto status = runShell(GetParam().script, output, {scratch});
    EXPECT_TRUE(exitedWith(status, GetParam().status)) << (status ? *status : -1);
    EXPECT_EQ(output, GetParam().output);
    (void)std::remove(scratch.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    IoErrors, ShellRun,
    testing::Values(
        ShellCase{"full device", "printf '1\\n' | \"$0\" 2>&1 >/dev/full", 1,
                  "clockdrift: write error: No space left on device\n"},
        ShellCase{"closed output", "printf '1\\n' | \"$0\" 2>&1 >&-", 1,
                  "clockdrift: write error: Bad file descriptor\n"},
        // The header fits under the limit of 512 bytes, the report does not.
        ShellCase{"file size limit",
                  "set -o posix; trap '' XFSZ; ulimit -f 1; printf '1\\n' | \"$0\" 2>&1 >\"$1\"", 1,
                  "clockdrift: write error: File too large\n"},
        ShellCase{"directory as input", "\"$0\" < / 2>&1 >/dev/null", 1,
                  "clockdrift: read error: Is a directory\n"},
        ShellCase{"closed input", "\"$0\" <&- 2>&1 >/dev/null", 1,
                  "clockdrift: read error: Bad file descriptor\n"},
        ShellCase{"end of input is an answer", "\"$0\" < /dev/null 2>&1 >/dev/null", 0, ""},
        // A reader that has gone ends the program the usual way, not with a message.
        ShellCase{"closed pipe",
                  "(sleep 0.2; echo 1) | \"$0\" 2>&1 | true; echo \"${PIPESTATUS[1]}\"", 0,
                  "141\n"},
        // The same reader, gone only after the program wrote all it had to.
        ShellCase{
            "pipe closed after the answer",
            "echo 1 | \"$0\" | { sleep 0.2; head -1 > /dev/null; }; echo \"${PIPESTATUS[1]}\"", 0,
            "0\n"}));

// A pipe hands over what has been written so far: a short read is not the end of the entry.
INSTANTIATE_TEST_SUITE_P(
    SlowPipes, ShellRun,
    testing::Values(
        ShellCase{"entry in two writes",
                  "{ printf 1; sleep 0.2; printf '5\\n'; } | \"$0\" | grep 'seconds ='", 0,
                  "The difference in number of seconds =  191641\n"},
        // As Enter pressed at a terminal before the number: blank lines, blanks and the sign
        // each in a read of their own.
        ShellCase{"line ends, blanks and a sign before the entry, each in its own write",
                  "{ echo; sleep 0.2; echo; sleep 0.2; printf ' \\t'; sleep 0.2; printf +; "
                  "sleep 0.2; echo 15; } | \"$0\" | grep 'seconds ='",
                  0, "The difference in number of seconds =  191641\n"},
        ShellCase{"a minus sign in a write of its own",
                  "{ echo; sleep 0.2; printf -; sleep 0.2; echo 5; } | \"$0\" | grep Negative", 0,
                  "Negative number of years do not exist...\n"},
        // 15 written as 15 and 70,000 zeros, then an exponent, in writes of all sizes.
        ShellCase{"entry longer than a block, from a pipe and from a file",
                  "zeros() { head -c 70000 /dev/zero | tr '\\0' 0; }; "
                  "{ printf 15; zeros; printf 'e-70000\\n'; } > \"$1\"; "
                  "\"$0\" < \"$1\" | grep 'seconds ='; "
                  "{ printf 1; sleep 0.2; printf 5; zeros; sleep 0.2; printf 'e-70000\\n'; } | "
                  "\"$0\" | grep 'seconds ='",
                  0,
                  "The difference in number of seconds =  191641\n"
                  "The difference in number of seconds =  191641\n"}));

} // namespace
