// SPDX-License-Identifier: MIT
// The program in shell scripts, as users run it in pipelines and with redirections: the exit
// status and what reaches standard output, errors included.
#include "scratch.h"
#include "terminal.h"

#include <gtest/gtest.h>

namespace {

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
    const Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::string output;
    const auto status = runShell(GetParam().script, output, {scratch / "file"});
    EXPECT_TRUE(exitedWith(status, GetParam().status)) << (status ? *status : -1);
    EXPECT_EQ(output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    IoErrors, ShellRun,
    testing::Values(
        ShellCase{"full device", "printf '1\\n' | \"$0\" 2>&1 >/dev/full", 1,
                  "clockdrift: write error: No space left on device\n"},
        // Nobody can see the prompt: the program fails before waiting for an entry that never
        // comes (the writer of the pipe keeps it open and writes nothing). Were it to wait,
        // the test would never end.
        ShellCase{"full device, the entry not yet typed",
                  "mkfifo \"$1\"; \"$0\" < \"$1\" 2>&1 >/dev/full & exec 3> \"$1\"; wait $!", 1,
                  "clockdrift: write error: No space left on device\n"},
        // A library preloaded into every program (libfaketime, as reproducibility builders
        // use it) can take the closed descriptor as it starts: the program starts without.
        ShellCase{"closed output", "printf '1\\n' | (unset LD_PRELOAD; exec \"$0\" 2>&1 >&-)", 1,
                  "clockdrift: write error: Bad file descriptor\n"},
        // The header fits under the limit of 512 bytes, the report does not.
        ShellCase{"file size limit",
                  "set -o posix; trap '' XFSZ; ulimit -f 1; printf '1\\n' | \"$0\" 2>&1 >\"$1\"", 1,
                  "clockdrift: write error: File too large\n"},
        ShellCase{"directory as input", "\"$0\" < / 2>&1 >/dev/null", 1,
                  "clockdrift: read error: Is a directory\n"},
        ShellCase{"closed input", "(unset LD_PRELOAD; exec \"$0\" <&- 2>&1 >/dev/null)", 1,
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

// Input that ends right after the entry, with no line end: the entry is whole.
INSTANTIATE_TEST_SUITE_P(
    EndOfInput, ShellRun,
    testing::Values(ShellCase{"from a pipe", "printf 5 | \"$0\" | grep 'seconds ='", 0,
                              "The difference in number of seconds =  63880.2\n"},
                    ShellCase{"from a file",
                              "printf 5 > \"$1\"; \"$0\" < \"$1\" | grep 'seconds ='", 0,
                              "The difference in number of seconds =  63880.2\n"}));

// A file is left just past the entry, as head -n 1 and the shell's read leave it: the
// character that ended the number, and all after it, are for whoever reads next. A pipe
// cannot be put back.
INSTANTIATE_TEST_SUITE_P(
    LeftForNext, ShellRun,
    testing::Values(
        ShellCase{"the rest of the line and the next",
                  "printf '12abc\\nmore\\n' > \"$1\"; { \"$0\" > /dev/null; cat; } < \"$1\"", 0,
                  "abc\nmore\n"},
        ShellCase{"after blank lines and blanks",
                  "printf '\\n\\n  7 days\\n' > \"$1\"; { \"$0\" > /dev/null; cat; } < \"$1\"", 0,
                  " days\n"},
        ShellCase{"no number", "printf 'abc\\n' > \"$1\"; { \"$0\" > /dev/null; cat; } < \"$1\"", 0,
                  "abc\n"},
        ShellCase{"nothing after the entry",
                  "printf 5 > \"$1\"; { \"$0\" > /dev/null; cat; } < \"$1\"; echo end", 0, "end\n"},
        ShellCase{"an entry longer than a block",
                  "{ printf 15; head -c 70000 /dev/zero | tr '\\0' 0; printf 'e-70000 left\\n'; } "
                  "> \"$1\"; { \"$0\" > /dev/null; cat; } < \"$1\"",
                  0, " left\n"},
        // Past the first block the offset still counts back from where the reading stopped,
        // not from the end of the file nor from its start.
        ShellCase{"a file longer than a block",
                  "{ printf '12abc\\n'; head -c 100000 /dev/zero | tr '\\0' x; } > \"$1\"; "
                  "{ \"$0\" > /dev/null; head -c 4; } < \"$1\"",
                  0, "abc\n"},
        ShellCase{"a file read into before",
                  "printf 'skip\\n12abc\\n' > \"$1\"; { read -r skip; \"$0\" > /dev/null; cat; } "
                  "< \"$1\"",
                  0, "abc\n"},
        // bash hands a short here-string over through a pipe, all of it written before the
        // program starts, so the program reads it in one block.
        ShellCase{"a pipe", "{ \"$0\" > /dev/null; cat; } <<< $'12abc\\nmore'; echo end", 0,
                  "end\n"}));

} // namespace
