// SPDX-License-Identifier: MIT
// The keypress wait at a real pseudo-terminal: which keys end it, which do not, and when there
// is none.
#include "at_wait.h"
#include "keywait/keywait.h"
#include "scratch.h"
#include "terminal.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

class AnyKey : public testing::TestWithParam<const char*> {};

// Control keys count like any other: none raises a signal or is echoed.
TEST_P(AnyKey, EndsTheWaitUnechoed) {
    Session s = atWait();
    const std::size_t before = s.output.size();
    send(s, GetParam());
    EXPECT_TRUE(exitedZero(finish(s)));
    EXPECT_EQ(s.output.substr(before), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, AnyKey,
                         testing::Values("x", "\r", "\x03" /* ^C */, "\x1a" /* ^Z */,
                                         "\x1c" /* ^\ */, "\x13" /* ^S */, "\x11" /* ^Q */,
                                         "\xc3\xa9" /* e acute */, "\x1b[A" /* up arrow */));

TEST(KeyWait, RestoresTerminalExactly) {
    Session s = atWait();
    send(s, "x");
    EXPECT_TRUE(waitForMode(s, false));
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
    EXPECT_TRUE(exitedZero(finish(s)));
}

// The rest of a pasted block is already typed when the wait begins; it must not end it.
TEST(KeyWait, TypeAheadIsDiscarded) {
    Session s = atWait("1\rsecond line\rthird\r");
    // Give a wrongly satisfied wait the chance to end the program before looking again.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(running(s));
    send(s, "x");
    EXPECT_TRUE(exitedZero(finish(s)));
}

class MultiByteKey : public testing::TestWithParam<int> {};

// What the shell reads after the program must not start with the tail of an escape sequence,
// even when a slow link delivers the sequence in two parts (the pause in milliseconds). The
// program reads the first part no sooner than it is sent, so parts sent less than the 50 ms
// in which the wait takes a key's rest apart reach it in time; a machine too busy to send them
// so is no test.
TEST_P(MultiByteKey, ConsumedWhole) {
    Session s = startSession({"/bin/sh", "-c",
                              "\"$0\"; IFS= read -r line; printf 'after:[%s]\\n' \"$line\"",
                              programPath()});
    ASSERT_TRUE(readUntil(s, "simulate: "));
    send(s, "1\r");
    ASSERT_TRUE(waitForMode(s, true));
    const auto first = std::chrono::steady_clock::now();
    send(s, "\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
    send(s, "[A");
    const auto apart = std::chrono::steady_clock::now() - first;
    if (apart >= std::chrono::milliseconds(50)) {
        GTEST_SKIP() << "the two parts were sent "
                     << std::chrono::duration_cast<std::chrono::milliseconds>(apart).count()
                     << " ms apart, past the window in which the wait takes a key's rest";
    }
    ASSERT_TRUE(waitForMode(s, false));
    send(s, "z\r");
    EXPECT_TRUE(readUntil(s, "after:[z]"));
    EXPECT_TRUE(exitedZero(finish(s)));
}

INSTANTIATE_TEST_SUITE_P(Pauses, MultiByteKey, testing::Values(0, 20));

// With standard input piped the entry comes from the pipe, yet the key still from the terminal.
TEST(KeyWait, PipedInputStillWaitsAtTerminal) {
    Session s = startSession({programPath()}, "1\nleft over in the pipe\n");
    ASSERT_TRUE(waitForMode(s, true));
    EXPECT_TRUE(running(s));
    send(s, "x");
    EXPECT_TRUE(exitedZero(finish(s)));
}

// A caller that leaves more than a thousand descriptors open: the program still waits. (It
// closes standard output before the wait, so the terminal opens where that was.)
TEST(KeyWait, WaitsWithAThousandDescriptorsOpen) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_max < 2048) {
        GTEST_SKIP() << "cannot open 1100 descriptors here";
    }
    const std::string script = "ulimit -n 2048 || exit 3; i=3; while [ $i -le 1100 ]; do "
                               "eval \"exec $i</dev/null\"; i=$((i + 1)); done; exec \"$0\"";
    Session s = startSession({"/bin/bash", "--norc", "-c", script, programPath()});
    ASSERT_TRUE(readUntil(s, "simulate: "));
    send(s, "1\r");
    EXPECT_TRUE(waitForMode(s, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(running(s)) << "ended without a key";
    send(s, "x");
    EXPECT_TRUE(exitedZero(finish(s)));
}

// The key wait itself, in a process with every descriptor below 1100 taken, so that the
// terminal opens above FD_SETSIZE. ppoll watches it like any other; pselect cannot, so a
// build on pselect returns at once, without touching the terminal, rather than write past its
// set.
void waitAboveFdSetSize() {
    const rlimit files{2048, 2048};
    if (setrlimit(RLIMIT_NOFILE, &files) != 0) {
        _exit(3);
    }
    for (int fd = 0; fd < 1100;) {
        fd = open("/dev/null", O_RDONLY);
        if (fd < 0) {
            _exit(4);
        }
    }
    waitForKey();
}

TEST(KeyWaitInProcess, TerminalAboveFdSetSize) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_max < 2048) {
        GTEST_SKIP() << "cannot open 1100 descriptors here";
    }
    Session s = startChild(waitAboveFdSetSize);
#ifdef CLOCKDRIFT_WAIT_BELOW_FD_SETSIZE
    EXPECT_TRUE(exitedZero(finish(s)));
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
#else
    EXPECT_TRUE(waitForMode(s, true));
    send(s, "x");
    EXPECT_TRUE(exitedZero(finish(s)));
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
#endif
}

struct ElsewhereCase {
    const char* what;
    const char* script; // $0 is the program, $1 a scratch file
};

void PrintTo(const ElsewhereCase& c, std::ostream* os) {
    *os << c.what;
}

class OutputElsewhere : public testing::TestWithParam<ElsewhereCase> {};

// With the answer going to a file or a pipe there is nothing to keep in view: no wait, and the
// terminal is never touched, so even a background job runs to its end.
TEST_P(OutputElsewhere, EndsWithoutWaiting) {
    const Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    Session s = startSession(
        {"/bin/bash", "--norc", "-c", GetParam().script, programPath(), scratch / "file"});
    EXPECT_TRUE(readUntil(s, "ended 0\r\n"));
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
    EXPECT_TRUE(exitedZero(finish(s)));
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, OutputElsewhere,
    testing::Values(ElsewhereCase{"file", "echo 1 | \"$0\" > \"$1\"; echo \"ended $?\""},
                    ElsewhereCase{"pipe", "echo 1 | \"$0\" | cat > \"$1\"; echo \"ended $?\""},
                    ElsewhereCase{
                        "background job",
                        "set -m; echo 1 | \"$0\" > \"$1\" & wait $!; echo \"ended $?\""}));

} // namespace
