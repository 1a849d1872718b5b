// SPDX-License-Identifier: MIT
// The program, or a shell script around it, with no controlling terminal and its standard input
// and output pipes.
#include "child.h"
#include "terminal.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts argv with no controlling terminal, its standard input and output pipes, after
// prepare (if any) has run in the child; returns once stdinText is written and its standard
// input closed.
std::optional<int> runPiped(const std::vector<std::string>& argv, std::string_view stdinText,
                            std::string& output, const std::function<void()>& prepare = {}) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setsid(); // no controlling terminal from here on
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]}) {
            close(fd);
        }
        if (prepare) {
            prepare();
        }
        child::exec(argv);
    }
    close(in[0]);
    close(out[1]);
    // The child may be gone before it read its input: that is for the caller to judge.
    auto* const oldPipe = signal(SIGPIPE, SIG_IGN);
    child::writeAll(in[1], stdinText);
    (void)signal(SIGPIPE, oldPipe);
    close(in[1]);
    // The pipe reaches end of file when the program has ended.
    const auto deadline = child::Clock::now() + child::patience;
    while (child::Clock::now() < deadline && child::drain(out[0], output, 100)) {
    }
    const auto status = child::reap(pid, -1, nullptr);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    return status;
}

} // namespace

std::optional<int> runDetached(std::string_view stdinText, std::string& output) {
    return runPiped({programPath()}, stdinText, output);
}

std::optional<int> runPrepared(const std::function<void()>& prepare, std::string_view stdinText,
                               std::string& output) {
    return runPiped({programPath()}, stdinText, output, prepare);
}

std::optional<int> runShell(const std::string& script, std::string& output,
                            const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/bin/bash", "-c", script, programPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return runPiped(argv, "", output);
}
