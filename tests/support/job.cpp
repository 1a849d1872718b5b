// SPDX-License-Identifier: MIT
// A job-control shell in miniature, played by a child of the test on its own terminal.
#include "job.h"

#include "child.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum Command : char { giveToJob = 'j', takeBack = 's', awaitState = 'w' };

void reply(int fd, int value) {
    child::writeAll(fd, {reinterpret_cast<const char*>(&value), sizeof value});
}

// In the job, before exec: a process group of its own, in the foreground if asked. The shell
// does the same from its side, as shells do, since either may run first.
[[noreturn]] void runJob(const std::vector<std::string>& argv, JobStart start, int input) {
    (void)setpgid(0, 0);
    if (start == JobStart::foreground) {
        (void)tcsetpgrp(STDIN_FILENO, getpid()); // SIGTTOU is still ignored here
    }
    if (input >= 0) {
        (void)dup2(input, STDIN_FILENO);
        (void)close(input);
    }
    child::exec(argv);
}

int doCommand(char command, pid_t job) {
    int status = -1;
    switch (command) {
    case giveToJob:
        return tcsetpgrp(STDIN_FILENO, job);
    case takeBack:
        return tcsetpgrp(STDIN_FILENO, getpgrp());
    case awaitState:
        return waitpid(job, &status, WUNTRACED) == job ? status : -1;
    default:
        return -1;
    }
}

// The shell, leading the terminal's session. Like an interactive shell it ignores the stops a
// terminal sends, so that it may set the foreground while it is not in it.
[[noreturn]] void runShell(const std::vector<std::string>& argv, JobStart start,
                           const std::optional<std::string>& input, int commands, int replies) {
    for (int sig : {SIGTTOU, SIGTTIN, SIGTSTP}) {
        (void)signal(sig, SIG_IGN);
    }
    int in[2] = {-1, -1};
    if (input && pipe(in) != 0) {
        _exit(126);
    }
    const pid_t job = fork();
    if (job == 0) {
        (void)close(commands);
        (void)close(replies);
        if (input) {
            (void)close(in[1]);
        }
        runJob(argv, start, in[0]);
    }
    (void)setpgid(job, job);
    if (start == JobStart::foreground) {
        (void)tcsetpgrp(STDIN_FILENO, job);
    }
    if (input) {
        (void)close(in[0]);
        child::writeAll(in[1], *input);
        (void)close(in[1]);
    }
    reply(replies, job);
    char command = 0;
    while (read(commands, &command, 1) == 1) {
        reply(replies, doCommand(command, job));
    }
    _exit(0);
}

// The shell's answer, collecting what the terminal shows meanwhile; nothing after ten seconds.
std::optional<int> awaitReply(Job& job) {
    const auto deadline = child::Clock::now() + child::patience;
    bool terminalOpen = true;
    while (child::Clock::now() < deadline) {
        pollfd fds[2] = {{job.replies, POLLIN, 0}, {job.session.master, POLLIN, 0}};
        if (poll(fds, terminalOpen ? 2 : 1, 50) < 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            int value = 0;
            return read(job.replies, &value, sizeof value) == sizeof value
                       ? std::optional<int>(value)
                       : std::nullopt;
        }
        if (terminalOpen && fds[1].revents != 0) {
            terminalOpen = child::drain(job.session.master, job.session.output, 0);
        }
    }
    return std::nullopt;
}

std::optional<int> ask(Job& job, char command) {
    if (write(job.commands, &command, 1) != 1) {
        return std::nullopt;
    }
    return awaitReply(job);
}

} // namespace

Job::Job(Session&& s, int commandFd, int replyFd)
    : session(std::move(s)), commands(commandFd), replies(replyFd) {}

Job::Job(Job&& other) noexcept
    : session(std::move(other.session)), pid(other.pid), commands(other.commands),
      replies(other.replies) {
    other.pid = -1;
    other.commands = -1;
    other.replies = -1;
}

// The job first, wherever it is; the shell then ends as its commands do, and the session
// reaps it.
Job::~Job() {
    if (pid > 0) {
        (void)kill(-pid, SIGKILL);
    }
    for (int fd : {commands, replies}) {
        if (fd >= 0) {
            (void)close(fd);
        }
    }
}

Job startJob(const std::vector<std::string>& argv, JobStart start,
             std::optional<std::string> stdinText) {
    int commands[2] = {-1, -1};
    int replies[2] = {-1, -1};
    if (pipe(commands) != 0 || pipe(replies) != 0) {
        return {Session{}, -1, -1};
    }
    Job job(startChild([&] {
                (void)close(commands[1]);
                (void)close(replies[0]);
                runShell(argv, start, stdinText, commands[0], replies[1]);
            }),
            commands[1], replies[0]);
    (void)close(commands[0]);
    (void)close(replies[1]);
    const auto pid = awaitReply(job);
    job.pid = pid ? *pid : -1;
    return job;
}

bool toForeground(Job& job) {
    return ask(job, giveToJob) == 0;
}

bool toShell(Job& job) {
    return ask(job, takeBack) == 0;
}

std::optional<int> nextState(Job& job) {
    const auto status = ask(job, awaitState);
    return status && *status != -1 ? status : std::nullopt;
}

std::string describe(const std::optional<int>& status) {
    if (!status) {
        return "no change in 10 s";
    }
    if (WIFSTOPPED(*status)) {
        return "stopped by " + signalName(WSTOPSIG(*status));
    }
    if (WIFSIGNALED(*status)) {
        return "ended by " + signalName(WTERMSIG(*status));
    }
    return "exited " + std::to_string(WEXITSTATUS(*status));
}
