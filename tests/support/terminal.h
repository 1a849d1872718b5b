// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

// The program under test: its path comes from the environment variable CLOCKDRIFT_PROGRAM,
// which CTest sets. Without it the test run stops and says so.
const std::string& programPath();

// A child process on its own pseudo-terminal, and everything it has written there.
struct Session {
    pid_t pid = -1;
    int master = -1;
    termios initial{};
    std::string output;

    Session() = default;
    Session(Session&& other) noexcept;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    Session& operator=(Session&&) = delete;
    ~Session();
};

// Starts argv on a new pseudo-terminal; stdinText, when given, is piped to its standard input
// instead of the terminal.
Session startSession(const std::vector<std::string>& argv,
                     std::optional<std::string> stdinText = std::nullopt);

// Runs body in a child process on a new pseudo-terminal, which is its controlling terminal;
// the child ends with status 0 if body returns.
Session startChild(const std::function<void()>& body);

// Collects output until it contains needle; false after ten seconds.
bool readUntil(Session& s, std::string_view needle);

// Collects output for the time given, however little comes.
void collect(Session& s, std::chrono::milliseconds time);

// Waits until the terminal is in raw mode (echo off) or, with raw false, back to echo on.
bool waitForMode(Session& s, bool raw);

void send(Session& s, std::string_view bytes);

// Closes the terminal's master side, which hangs the terminal up.
void hangUp(Session& s);

termios currentMode(const Session& s);
bool sameMode(const termios& a, const termios& b);

// True while the child has not ended; it is left to finish() to reap.
bool running(Session& s);

// Reaps the child and collects its last output; the wait status, or nothing after ten seconds
// (the child is then killed).
std::optional<int> finish(Session& s);

// Runs the program without a controlling terminal, stdin piped from text. The wait status and
// the whole output, or nothing if it had not ended after ten seconds.
std::optional<int> runDetached(std::string_view stdinText, std::string& output);

// As runDetached, with prepare run in the child just before the program is started (its
// standard input and output already the pipes).
std::optional<int> runPrepared(const std::function<void()>& prepare, std::string_view stdinText,
                               std::string& output);

// Runs bash -c script without a controlling terminal and with an empty standard input,
// the program's path as $0 and args as $1 and on; standard output is collected. The wait
// status, or nothing if it had not ended after ten seconds.
std::optional<int> runShell(const std::string& script, std::string& output,
                            const std::vector<std::string>& args = {});

// Text as a terminal with output processing shows it: every line feed after a carriage return.
std::string withCrLf(std::string_view text);

// A signal's name without SIG, such as TERM or RTMIN: for messages, and for test names.
std::string signalName(int sig);

// Whether a wait status is a normal exit with status 0.
bool exitedZero(const std::optional<int>& status);

// Whether a wait status is a normal exit with that status.
bool exitedWith(const std::optional<int>& status, int code);
