// SPDX-License-Identifier: MIT
#pragma once

// A job as an interactive shell runs it: the shell (a child of the test) leads a session on a
// pseudo-terminal of its own and starts the job in a process group of its own; the test asks
// it to give the terminal to the job or take it back (tcsetpgrp), and to report the job's next
// change of state as waitpid(..., WUNTRACED) sees it. The test sends the signals itself.

#include "terminal.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct Job {
    Session session; // session.pid is the shell
    pid_t pid = -1;  // the job, and its process group
    int commands = -1;
    int replies = -1;

    Job(Session&& s, int commandFd, int replyFd);
    Job(Job&& other) noexcept;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    Job& operator=(Job&&) = delete;
    ~Job();
};

enum class JobStart { foreground, background };

// Starts argv as a job; stdinText, when given, is piped to its standard input instead of the
// terminal. job.pid is -1 if the shell could not start it.
Job startJob(const std::vector<std::string>& argv, JobStart start,
             std::optional<std::string> stdinText = std::nullopt);

// The shell gives the terminal to the job, or takes it back.
bool toForeground(Job& job);
bool toShell(Job& job);

// The job's next stop or its end, as a wait status; nothing after ten seconds.
std::optional<int> nextState(Job& job);

// A wait status in words, for messages: "stopped by TTOU", "exited 0", "ended by TERM", or
// "no change in 10 s".
std::string describe(const std::optional<int>& status);
