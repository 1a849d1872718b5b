// SPDX-License-Identifier: MIT
// The whole dialogue, run as a user runs it: at a terminal, and with piped input.
#include "expected.h"
#include "scratch.h"
#include "terminal.h"

#include <cerrno>
#include <cstddef>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const std::string& header = expectedHeader();
const std::string& reportForOne = expectedFor("1").answer;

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

// The whole output, byte for byte, for every entry of tests/programs/answers.txt.
class PipedAnswer : public testing::TestWithParam<Expected> {};

TEST_P(PipedAnswer, ExactBytes) {
    std::string output;
    EXPECT_TRUE(exitedZero(runDetached(GetParam().entry + "\n", output)));
    EXPECT_EQ(output, header + GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Entries, PipedAnswer, testing::ValuesIn(expectedAnswers()));

// At a terminal a line is ended by Ctrl-D as well as by Enter, and a Ctrl-D at the start of
// a line ends the input: 5, Ctrl-D, Ctrl-D is the entry 5.
TEST(Program, EntryEndedByEndOfInputAtTerminal) {
    Session s = startSession({programPath()});
    ASSERT_TRUE(readUntil(s, "simulate: "));
    send(s, "5\x04");
    send(s, "\x04");
    EXPECT_TRUE(readUntil(s, "The difference in number of seconds =  63880.2\r\n"));
    EXPECT_TRUE(waitForMode(s, true));
    send(s, "k");
    EXPECT_TRUE(exitedZero(finish(s)));
}

// A terminal keeps 4,095 bytes of a line being typed and drops what comes after, but for the
// line's end: an entry that runs to the end of so long a line gets a message of its own, never
// the answer to what is left of it. A shorter line arrives whole, and so does an entry that
// ends before the line does.
struct TypedLineCase {
    const char* before;
    std::size_t zeros;
    const char* after;
    const char* answer;
};

void PrintTo(const TypedLineCase& c, std::ostream* os) {
    *os << '"' << c.before << '<' << c.zeros << " zeros>" << c.after << '"';
}

class TypedLine : public testing::TestWithParam<TypedLineCase> {};

TEST_P(TypedLine, AnsweredWholeOrSaidTooLong) {
    const TypedLineCase& c = GetParam();
    std::string line(c.before);
    line.append(c.zeros, '0').append(c.after);
    EXPECT_NE(converse(line).find(std::string("\r\n") + c.answer + "\r\n"), std::string::npos);
}

constexpr const char* tooLong = "The number of years is too long to type at a terminal...";
constexpr const char* seven = "The difference in number of seconds =  89432.3";

INSTANTIATE_TEST_SUITE_P(
    Lengths, TypedLine,
    testing::Values(TypedLineCase{"", 4093, "7", seven}, TypedLineCase{"", 4094, "7", tooLong},
                    TypedLineCase{"", 4500, "7", tooLong}, TypedLineCase{"   ", 4091, "7", tooLong},
                    TypedLineCase{"7 ", 4500, "", seven},
                    TypedLineCase{"x", 4500, "", "The number of years must be a number..."}));

// The limit is that of the terminal the entry is read from, whatever standard output is: typed
// with the output piped, a line that runs to the terminal's end is still too long; from a file
// as long as such a line, with the output at the terminal, it is answered whole.
TEST(TypedLine, LimitOfTheTerminalReadFrom) {
    const std::string line = std::string(4094, '0') + "7";
    Session typed = startSession({"/bin/sh", "-c", "\"$0\" | cat", programPath()});
    ASSERT_TRUE(readUntil(typed, "simulate: "));
    send(typed, line + "\r");
    EXPECT_TRUE(exitedZero(finish(typed)));
    EXPECT_NE(typed.output.find(std::string("\r\n") + tooLong + "\r\n"), std::string::npos);

    const Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::ofstream(scratch / "entry") << line << '\n';
    Session fromFile =
        startSession({"/bin/sh", "-c", "exec \"$0\" < \"$1\"", programPath(), scratch / "entry"});
    EXPECT_TRUE(waitForMode(fromFile, true));
    send(fromFile, "k");
    EXPECT_TRUE(exitedZero(finish(fromFile)));
    EXPECT_NE(fromFile.output.find(std::string("\r\n") + seven + "\r\n"), std::string::npos);
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// At a terminal standard output is line-buffered, so a line that cannot be written fails
// inside the formatted write that ends it, not at the last flush. Here the terminal is hung up
// before the report (its master closed) and the entry comes only then; SIGHUP is ignored, as
// under nohup, so that the program lives to meet the error.
TEST(Program, TerminalHungUpBeforeTheReport) {
    const Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::string script = "trap '' HUP; { while : < /dev/tty; do sleep 0.05; done "
                               "2> /dev/null; echo 1; } | \"$0\" 2> \"$1\"";
    Session s =
        startSession({"/bin/bash", "--norc", "-c", script, programPath(), scratch / "errors"});
    ASSERT_TRUE(readUntil(s, "simulate: "));
    hangUp(s);
    EXPECT_TRUE(exitedWith(finish(s), 1));
    EXPECT_EQ(contentsOf(scratch / "errors"), "clockdrift: write error: Input/output error\n");
}

// Some file systems (NFS, some FUSE ones) report a failed write only when the file is closed.
// A seccomp filter makes close(1) fail with EIO so: the program must say so, not end with 0.
void failClosingStandardOutput() {
    constexpr unsigned lowHalf = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0;
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_close, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]) + lowHalf),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, STDOUT_FILENO, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(rules)), rules};
    if (dup2(STDOUT_FILENO, STDERR_FILENO) != STDERR_FILENO ||
        prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        _exit(125);
    }
}

TEST(Program, ErrorReportedOnlyAtCloseIsAWriteError) {
    std::string output;
    const auto status = runPrepared(failClosingStandardOutput, "1\n", output);
    EXPECT_TRUE(exitedWith(status, 1)) << (status ? *status : -1);
    EXPECT_EQ(output, header + reportForOne + "clockdrift: write error: Input/output error\n");
}

// The same bytes in and out whatever the user's locale: here one whose decimal point is a
// comma, made for the test with localedef, as no locale but C need be installed.
TEST(Program, SameBytesInALocaleWithDecimalComma) {
    const Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::string made;
    if (!exitedZero(runShell("localedef -i de_DE -f UTF-8 \"$1/de_DE.UTF-8\" 2>&1", made,
                             {scratch.path}))) {
        GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 here (Debian: locales): " << made;
    }
    const std::string inLocale = "env LOCPATH=\"$1\" LC_ALL=de_DE.UTF-8 ";
    std::string comma;
    ASSERT_TRUE(exitedZero(runShell(inLocale + "printf '%.1f' 0", comma, {scratch.path})));
    ASSERT_EQ(comma, "0,0") << "the locale is not in force";
    for (const char* entry : {"1000.5", "1,5", "0.000164116536372604146298"}) {
        const std::string typed = std::string("printf '%s\\n' '") + entry + "' | ";
        std::string expected;
        std::string output;
        EXPECT_TRUE(exitedZero(runShell(typed + "env LC_ALL=C \"$0\"", expected)));
        EXPECT_TRUE(exitedZero(runShell(typed + inLocale + "\"$0\"", output, {scratch.path})));
        EXPECT_EQ(output, expected) << entry;
    }
}

} // namespace
