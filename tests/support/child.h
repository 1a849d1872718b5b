// SPDX-License-Identifier: MIT
#pragma once

// What the sessions in pseudo-terminals and the runs through pipes share: starting a child,
// feeding and reading it, and waiting for it with a time limit. Internal to the support library.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace child {

using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(10);

// In a child: every signal back at its default and none blocked, as for a job an interactive
// shell starts, whatever this process inherited. (A shell without job control starts a job in
// the background with SIGINT and SIGQUIT ignored, and the program keeps an ignored signal
// ignored: make test & would see it never end by them.)
void defaultSignals();

// In a child: no core files, since signal tests end children with SIGQUIT and faults; exits
// with 126 if the limit cannot be set.
void noCoreFiles();

// Replaces this process with argv, with its signals at their defaults and no core files
// (signal tests end children with SIGQUIT); exits with 127 if it cannot.
[[noreturn]] void exec(const std::vector<std::string>& argv);

// Reads what is there within the given time; false once the other end is closed.
bool drain(int fd, std::string& out, int millis);

void writeAll(int fd, std::string_view text);

// Polls waitpid until the child changes state, collecting its output from master meanwhile
// if given; the wait status, or nothing after the time limit.
std::optional<int> reap(pid_t pid, int master, std::string* out);

} // namespace child
