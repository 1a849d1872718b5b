// The keypress wait at a real pseudo-terminal.
#include "terminal.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace {

// Starts the program, answers the prompt and returns once it waits for the key.
Session atWait(const std::string& typed = "1\r") {
    Session s = startSession({CLOCKDRIFT_PROGRAM});
    EXPECT_TRUE(readUntil(s, "simulate: "));
    send(s, typed);
    EXPECT_TRUE(readUntil(s, "PI = 0.00750072 seconds\r\n\r\n"));
    EXPECT_TRUE(waitForMode(s, true));
    return s;
}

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

// What the shell reads after the program must not start with the tail of an escape sequence.
TEST(KeyWait, MultiByteKeyConsumedWhole) {
    Session s = startSession({"/bin/sh", "-c",
                              "\"$0\"; IFS= read -r line; printf 'after:[%s]\\n' \"$line\"",
                              CLOCKDRIFT_PROGRAM});
    ASSERT_TRUE(readUntil(s, "simulate: "));
    send(s, "1\r");
    ASSERT_TRUE(waitForMode(s, true));
    send(s, "\x1b[A");
    ASSERT_TRUE(waitForMode(s, false));
    send(s, "z\r");
    EXPECT_TRUE(readUntil(s, "after:[z]"));
    EXPECT_TRUE(exitedZero(finish(s)));
}

// With standard input piped the entry comes from the pipe, yet the key still from the terminal.
TEST(KeyWait, PipedInputStillWaitsAtTerminal) {
    Session s = startSession({CLOCKDRIFT_PROGRAM}, "1\nleft over in the pipe\n");
    ASSERT_TRUE(waitForMode(s, true));
    EXPECT_TRUE(running(s));
    send(s, "x");
    EXPECT_TRUE(exitedZero(finish(s)));
}

class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresThenEndsBySameSignal) {
    Session s = atWait();
    kill(s.pid, GetParam());
    const auto status = finish(s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), GetParam());
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGINT));

} // namespace
