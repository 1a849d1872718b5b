// SPDX-License-Identifier: MIT
// What the manual page promises the program leaves alone: its command line and its environment
// change nothing of what it writes, and it opens no file but its standard descriptors and the
// terminal, beyond what the loader opens to start it, and keeps none.
#include "scratch.h"
#include "terminal.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The program's output with 1 piped in: with the arguments given, and after the environment
// changes of the shell words given.
std::string piped(const std::vector<std::string>& args, const std::string& environment = "") {
    std::string output;
    EXPECT_TRUE(
        exitedZero(runShell("printf '1\\n' | " + environment + " \"$0\" \"$@\"", output, args)));
    return output;
}

struct CommandLine {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const CommandLine& c, std::ostream* os) {
    *os << c.name;
}

class Arguments : public testing::TestWithParam<CommandLine> {};

TEST_P(Arguments, ChangeNothing) {
    EXPECT_EQ(piped(GetParam().args), piped({}));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, Arguments,
                         testing::Values(CommandLine{"help", {"--help"}}, CommandLine{"v", {"-v"}},
                                         CommandLine{"version", {"--version"}},
                                         CommandLine{"number", {"12"}},
                                         CommandLine{"several", {"-", "--", "a b", ""}}),
                         [](const testing::TestParamInfo<CommandLine>& p) {
                             return std::string(p.param.name);
                         });

// Variables a program might read for its language, its screen, its options or its own
// settings, and HOME gone.
TEST(Environment, ChangesNothing) {
    const std::string changes =
        "env -u HOME POSIXLY_CORRECT=1 COLUMNS=20 LINES=5 TERM=dumb LANG=de_DE.UTF-8 "
        "LC_ALL=de_DE.UTF-8 LANGUAGE=de TZ=EAST-14 CLOCKDRIFT_YEARS=5 CLOCKDRIFT_DEBUG=1 "
        "CLOCKDRIFT=--help TMPDIR=/nonexistent";
    EXPECT_EQ(piped({}, changes), piped({}));
}

// Every file the run opens, makes, moves or removes, as strace saw it: a line each.
std::vector<std::string> filesTouched(const std::string& log) {
    std::ifstream in(log);
    std::vector<std::string> touched;
    for (std::string line; std::getline(in, line);) {
        const auto quote = line.find('"');
        if (quote != std::string::npos) {
            touched.push_back(line);
        }
    }
    return touched;
}

// What the loader opens to start the program, and the terminal the key is read from.
bool allowed(const std::string& line) {
    const auto begin = line.find('"') + 1;
    const std::string path = line.substr(begin, line.find('"', begin) - begin);
    const bool library = path.find(".so") != std::string::npos && path.rfind('/', 0) == 0;
    return path == "/etc/ld.so.cache" || path == "/dev/tty" || library;
}

constexpr const char* traced = "open,openat,openat2,creat,mkdir,mkdirat,link,linkat,symlink,"
                               "symlinkat,rename,renameat,renameat2,unlink,unlinkat,truncate";

class Files : public testing::Test {
  protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        GTEST_SKIP() << "a sanitized program opens its runtime's own files, and LeakSanitizer "
                        "stops under strace";
#endif
        if (std::getenv("CLOCKDRIFT_EMULATED") != nullptr) {
            GTEST_SKIP() << "the program runs under an emulator, whose own files strace sees";
        }
        std::string output;
        if (!exitedZero(runShell("strace -o /dev/null true", output))) {
            GTEST_SKIP() << "strace cannot trace a program here (Debian: strace): " << output;
        }
    }
    Scratch scratch;
};

// The loader's own preloads (libfaketime, as CI runs the suite) are not the program's.
TEST_F(Files, NoneButTheLoadersWhenPiped) {
    std::string output;
    ASSERT_TRUE(exitedZero(runShell("printf '1\\n' | env -u LD_PRELOAD strace -f -qq -e trace=" +
                                        std::string(traced) + " -o \"$1\" \"$0\"",
                                    output, {scratch / "log"})));
    for (const std::string& line : filesTouched(scratch / "log")) {
        EXPECT_TRUE(allowed(line)) << line;
    }
}

TEST_F(Files, NoneButTheTerminalAtATerminal) {
    Session s =
        startSession({"/bin/sh", "-c",
                      "unset LD_PRELOAD; exec strace -f -qq -e trace=" + std::string(traced) +
                          " -o \"$1\" \"$0\"",
                      programPath(), scratch / "log"});
    ASSERT_TRUE(readUntil(s, "simulate: "));
    send(s, "1\r");
    ASSERT_TRUE(waitForMode(s, true));
    send(s, "k");
    ASSERT_TRUE(exitedZero(finish(s)));
    bool terminal = false;
    for (const std::string& line : filesTouched(scratch / "log")) {
        EXPECT_TRUE(allowed(line)) << line;
        terminal = terminal || line.find("\"/dev/tty\"") != std::string::npos;
    }
    EXPECT_TRUE(terminal) << "the key was not read from /dev/tty";
}

} // namespace
