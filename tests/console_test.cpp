// SPDX-License-Identifier: MIT
// The Windows program's key wait at a console: Wine gives a program started on a
// pseudo-terminal a console there. make test-windows runs these with CLOCKDRIFT_WINE, the Wine
// to run it with, CLOCKDRIFT_WINDOWS_PROGRAM, the program, and CLOCKDRIFT_KEYWAIT_PROBE, its key
// wait in a program that says what is left after it.
#include "scratch.h"
#include "terminal.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Wine draws the console with escape sequences, and moves the cursor over blanks rather than
// writing them: what the console shows, line ends as LF.
std::string shown(std::string_view raw) {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < raw.size() && (raw[end] < '@' || raw[end] > '~')) {
                ++end;
            }
            if (end < raw.size() && raw[end] == 'C') {
                std::size_t count = 0;
                for (std::size_t k = i + 2; k < end && raw[k] >= '0' && raw[k] <= '9'; ++k) {
                    count = count * 10 + static_cast<std::size_t>(raw[k] - '0');
                }
                text.append(count == 0 ? 1 : count, ' ');
            }
            i = end;
        } else if (raw[i] == '\x1b' && i + 1 < raw.size() && raw[i + 1] == ']') {
            const std::size_t end = raw.find('\a', i);
            i = end == std::string_view::npos ? raw.size() : end;
        } else if (raw[i] != '\r') {
            text += raw[i];
        }
    }
    return text;
}

// Under Wine the console draws slowly: a minute for what the test waits to see.
bool shows(Session& s, std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (shown(s.output).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !running(s)) {
            collect(s, 100ms);
            return shown(s.output).find(text) != std::string::npos;
        }
        collect(s, 50ms);
    }
    return true;
}

constexpr std::string_view lastLine =
    "Difference in time using 10000 digits of PI = 0.00750072 seconds";

class Console : public testing::Test {
  protected:
    // These exist for make test-windows alone, which names all three: a run without them has
    // tested nothing, and fails.
    void SetUp() override {
        ASSERT_FALSE(wine.empty() || program.empty() || probe.empty())
            << "set CLOCKDRIFT_WINE, CLOCKDRIFT_WINDOWS_PROGRAM and CLOCKDRIFT_KEYWAIT_PROBE "
               "(make test-windows does)";
    }

    // A program at a console of its own, typed at once Wine has the terminal raw: Wine's
    // console reads keys from then on (typed earlier, the terminal's line discipline takes them).
    Session start(const std::string& windowsProgram) {
        Session s = startSession({wine, windowsProgram});
        EXPECT_TRUE(waitForMode(s, true)) << "Wine's console never took the terminal";
        return s;
    }

    // The report is on the console, and the program is still there a moment after.
    void waitsAfterTheReport(Session& s) {
        ASSERT_TRUE(shows(s, lastLine)) << shown(s.output);
        collect(s, 500ms);
        EXPECT_TRUE(running(s)) << "ended without a key";
    }

    std::string wine = fromEnvironment("CLOCKDRIFT_WINE");
    std::string program = fromEnvironment("CLOCKDRIFT_WINDOWS_PROGRAM");
    std::string probe = fromEnvironment("CLOCKDRIFT_KEYWAIT_PROBE");
};

// What is typed at the prompt, and the key that then ends the wait after the report.
struct KeyCase {
    const char* name;
    std::string typed;
    std::string key;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyAfterTheReport : public Console, public testing::WithParamInterface<KeyCase> {};

// One key ends the wait, and is read, not shown: nothing of it is on the console after the
// report.
TEST_P(KeyAfterTheReport, EndsTheWait) {
    Session s = start(program);
    ASSERT_TRUE(shows(s, "Enter the number of years to simulate: ")) << shown(s.output);
    send(s, GetParam().typed);
    waitsAfterTheReport(s);
    send(s, GetParam().key);
    EXPECT_TRUE(exitedZero(finish(s)));
    const std::string text = shown(s.output);
    const std::size_t report = text.find(lastLine);
    ASSERT_NE(report, std::string::npos) << text;
    EXPECT_EQ(text.find(GetParam().key, report), std::string::npos)
        << "the key was echoed: " << text;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAfterTheReport,
    testing::Values(KeyCase{"a letter", "1\r", "q"},
                    // The rest of a pasted block, typed before the wait, is not its key.
                    KeyCase{"keys typed before the wait", "1\rpasted", "x"},
                    // An arrow comes to the program as two codes: one key.
                    KeyCase{"an arrow", "1\r", "\x1b[A"}),
    [](const testing::TestParamInfo<KeyCase>& p) {
        std::string name = p.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The console gives these keys as two codes, 0xE0 and the key's. Were the second left unread, the
// next read of the console in that process would take it for a key of its own.
TEST_F(Console, NothingOfATwoCodeKeyIsLeft) {
    for (const std::string_view key : {"\x1b[A", "\x1b[3~"}) { // up arrow, Delete
        SCOPED_TRACE(testing::PrintToString(std::string(key)));
        Session s = start(probe);
        ASSERT_TRUE(shows(s, "waiting for a key")) << shown(s.output);
        collect(s, 500ms); // what comes before the wait is discarded by it
        send(s, key);
        ASSERT_TRUE(shows(s, "left after it:")) << shown(s.output);
        EXPECT_TRUE(exitedZero(finish(s)));
        EXPECT_TRUE(shown(s.output).find("left after it: nothing") != std::string::npos)
            << shown(s.output);
    }
}

// The entry from a pipe or a file, and still a wait at the console. (Wine reads no key from the
// terminal for a program whose standard input is elsewhere, so none can end it here: the
// terminal is hung up instead.)
TEST_F(Console, InputElsewhereStillWaitsAtTheConsole) {
    const Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::string file = scratch / "entry";
    std::ofstream(file) << "1\r\n";
    const std::string redirect = "exec \"$0\" \"$1\" < \"$2\"";
    const std::vector<std::string> fromFile = {"/bin/sh", "-c", redirect, wine, program, file};
    for (const bool piped : {true, false}) {
        SCOPED_TRACE(piped ? "from a pipe" : "from a file");
        Session s = piped ? startSession({wine, program}, "1\n") : startSession(fromFile);
        waitsAfterTheReport(s);
        hangUp(s);
        (void)finish(s);
    }
}

// With the output going to a file nobody sees the report, and nothing is waited for.
TEST_F(Console, OutputElsewhereDoesNotWait) {
    Session s =
        startSession({"/bin/sh", "-c", "printf '1\\n' | \"$0\" \"$1\" > /dev/null; echo ended $?",
                      wine, program});
    EXPECT_TRUE(shows(s, "ended 0")) << shown(s.output);
    EXPECT_TRUE(exitedZero(finish(s)));
}

} // namespace
