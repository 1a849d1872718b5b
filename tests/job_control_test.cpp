// SPDX-License-Identifier: MIT
// The key wait under job control as an interactive shell drives it: the program in a process
// group of its own, the terminal given to it or kept by the shell, stops seen by waitpid.
#include "job.h"
#include "terminal.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/wait.h>

namespace {

// The last bytes of the report for 1: once they are read, whatever the terminal shows more is
// the key wait's.
constexpr std::string_view reportEnd = "PI = 0.00750072 seconds\r\n\r\n";

bool isStop(const std::optional<int>& status) {
    return status && WIFSTOPPED(*status);
}

// The mode a shell puts on the terminal while it has it: its own, not the one the program
// found. Only a flag the key wait never touches differs, so that the wait's raw mode still
// shows as echo off.
termios shellMode(const Session& s) {
    termios mode = s.initial;
    mode.c_lflag ^= ECHOCTL;
    return mode;
}

// Brought to the foreground and continued, the job waits raw for one key, which ends it
// unechoed with the terminal as it began.
void continueInForegroundUntilKey(Job& job) {
    ASSERT_TRUE(toForeground(job));
    ASSERT_EQ(kill(-job.pid, SIGCONT), 0);
    ASSERT_TRUE(waitForMode(job.session, true)) << "does not wait raw in the foreground";
    const std::size_t before = job.session.output.size();
    send(job.session, "x");
    const auto end = nextState(job);
    EXPECT_TRUE(exitedZero(end)) << describe(end);
    // An echo comes from the terminal a moment after the key: give one the time to show.
    collect(job.session, std::chrono::milliseconds(200));
    EXPECT_EQ(job.session.output.substr(before), "");
    EXPECT_TRUE(sameMode(currentMode(job.session), job.session.initial));
}

// Started in the foreground; returns once the job waits raw for the key.
Job jobAtWait(const std::vector<std::string>& argv) {
    Job job = startJob(argv, JobStart::foreground);
    EXPECT_GT(job.pid, 0);
    EXPECT_TRUE(readUntil(job.session, "simulate: "));
    send(job.session, "1\r");
    EXPECT_TRUE(readUntil(job.session, reportEnd));
    EXPECT_TRUE(waitForMode(job.session, true));
    return job;
}

// SIGSTOP, then the shell takes the terminal and puts its own mode on it, as a shell does when
// a job stops.
void stopAndHandToShell(Job& job) {
    ASSERT_EQ(kill(job.pid, SIGSTOP), 0);
    const auto stop = nextState(job);
    ASSERT_TRUE(isStop(stop)) << describe(stop);
    ASSERT_TRUE(toShell(job));
    const termios mode = shellMode(job.session);
    ASSERT_EQ(tcsetattr(job.session.master, TCSANOW, &mode), 0);
}

// echo 1 | clockdrift &: taking raw mode raises SIGTTOU, and the program stops without having
// touched the terminal. (A wait that blocked SIGTTOU first would make the terminal raw from the
// background; handlers that restart interrupted calls would retry for ever and never stop.)
TEST(JobControl, StartedInBackgroundStopsUntouchedThenWaitsInForeground) {
    Job job = startJob({programPath()}, JobStart::background, "1\n");
    ASSERT_GT(job.pid, 0);
    const auto stop = nextState(job);
    ASSERT_TRUE(isStop(stop)) << describe(stop);
    EXPECT_TRUE(sameMode(currentMode(job.session), job.session.initial))
        << "touched from the background";
    EXPECT_TRUE(readUntil(job.session, reportEnd));
    continueInForegroundUntilKey(job);
}

// kill -STOP, bg, fg: continued in the background, the program stops at once, leaving the
// shell's mode on the terminal; continued in the foreground, it waits raw again.
TEST(JobControl, ContinuedInBackgroundStopsUntouchedThenWaitsInForeground) {
    Job job = jobAtWait({programPath()});
    stopAndHandToShell(job);
    ASSERT_EQ(kill(-job.pid, SIGCONT), 0); // bg
    const auto stop = nextState(job);
    ASSERT_TRUE(isStop(stop)) << describe(stop) << ": goes on waiting in the background";
    EXPECT_TRUE(sameMode(currentMode(job.session), shellMode(job.session)))
        << "touched from the background";
    continueInForegroundUntilKey(job);
}

// trap '' CONT; exec clockdrift: a SIGCONT ignored by whoever started the program still tells
// the wait that it goes on, so it takes up its raw mode again.
TEST(JobControl, ContinuedWithSigcontIgnoredWaitsRawAgain) {
    Job job = jobAtWait({"/bin/sh", "-c", "trap '' CONT; exec \"$0\"", programPath()});
    stopAndHandToShell(job);
    continueInForegroundUntilKey(job);
}

} // namespace
