// SPDX-License-Identifier: MIT
// Signals during the keypress wait at a real pseudo-terminal: the terminal put back on every
// path, and each signal taking its course as it would without the wait's handlers.
#include "at_wait.h"
#include "keywait/keywait.h"
#include "terminal.h"

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

bool isStopSignal(int sig) {
    return sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU;
}

int signalNumber(const std::string& name) {
    for (int sig = 1; sig < NSIG; ++sig) {
        const char* abbrev = sigabbrev_np(sig);
        if (abbrev != nullptr && name == abbrev) {
            return sig;
        }
    }
    return 0;
}

// With the program under qemu-user (CLOCKDRIFT_EMULATED set), the emulator keeps real-time
// signals of its own, and takes a SIGSEGV or SIGBUS sent from outside for a fault of its own
// (it runs the program's memory with them): the program never sees those. A SIGILL or SIGFPE
// sent from outside reaches it most times, but now and then (about 1 in 50 on a busy machine,
// arm64 and mips64el alike) qemu 7.2 ends by SIGSEGV before the program's handler has run.
// SIGTRAP, SIGSYS and SIGABRT take the same handler and arrive every time, so the emulated
// runs still cover it.
bool emulatorTakes(int sig) {
    return std::getenv("CLOCKDRIFT_EMULATED") != nullptr &&
           (sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE ||
            (sig >= SIGRTMIN && sig <= SIGRTMAX));
}

// Tests named by their signal, so that ctest -R TERM finds them.
std::string byName(const testing::TestParamInfo<int>& p) {
    return signalName(p.param);
}

class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresThenEndsBySameSignal) {
    if (emulatorTakes(GetParam())) {
        GTEST_SKIP() << signalName(GetParam()) << " does not reach an emulated program reliably";
    }
    Session s = atWait();
    kill(s.pid, GetParam());
    const auto status = finish(s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), GetParam());
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
}

// Every signal that would end the program, whether it is one a user sends or a fault's.
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGUSR1, SIGUSR2,
                                         SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGALRM, SIGPIPE,
                                         SIGABRT, SIGILL, SIGTRAP, SIGSYS, SIGIO, SIGPWR, SIGSTKFLT,
                                         SIGRTMIN, SIGRTMAX),
                         byName);

// AddressSanitizer takes these for its own crash reports, so only a plain build can show them.
#ifndef __SANITIZE_ADDRESS__
INSTANTIATE_TEST_SUITE_P(Faults, EndingSignal, testing::Values(SIGSEGV, SIGBUS, SIGFPE), byName);
#endif

// AddressSanitizer takes faults for its own crash reports, so only a plain build can show them.
#ifndef __SANITIZE_ADDRESS__
bool terminalIsRaw(int fd) {
    termios mode{};
    return tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ECHO) == 0;
}

void writeToAPageThatMayNotBeWritten() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED) {
        *static_cast<volatile int*>(page) = 1;
    }
}

// A page of a file mapped past the file's end.
void readPastTheEndOfAMappedFile() {
    FILE* file = std::tmpfile();
    void* page =
        file != nullptr ? mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(file), 0) : MAP_FAILED;
    if (page != MAP_FAILED) {
        (void)*static_cast<volatile int*>(page);
    }
}

void callASystemCallThatSeccompTraps() {
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getppid, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(rules)), rules};
    // For this thread alone: the waiting one goes on as before.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0) {
        (void)syscall(SYS_getppid);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Both unknown to the compiler, which would otherwise turn 1 / x into a comparison.
volatile int dividend = 1;
volatile int divisor = 0;

void divideByZero() {
    divisor = dividend / divisor;
}

void runAnUndefinedInstruction() {
    asm volatile("ud2");
}

void runABreakpoint() {
    asm volatile("int3");
}
#endif

struct FaultCase {
    int sig;
    void (*fault)();
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << signalName(c.sig);
}

// The fault the child raises; set before it is started.
void (*chosenFault)() = nullptr;

// Once the terminal is raw, faults.
void faultOnceRaw() {
    const int fd = open("/dev/tty", O_RDONLY | O_NOCTTY);
    while (fd >= 0 && !terminalIsRaw(fd)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    chosenFault();
}

void faultWhileWaiting() {
    std::thread faulting(faultOnceRaw);
    waitForKey();
    faulting.join();
}

class RealFault : public testing::TestWithParam<FaultCase> {};

// A real fault during the wait (here in a second thread, while the first waits) ends the
// process by its signal with the terminal as it was, rather than running the faulting
// instruction again for ever with the terminal raw.
TEST_P(RealFault, EndsBySignalWithTerminalRestored) {
    chosenFault = GetParam().fault;
    Session s = startChild(faultWhileWaiting);
    const auto status = finish(s);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), GetParam().sig) << signalName(WTERMSIG(*status));
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
}

// Every signal of the fault group, each from a real fault. abort() is one too: it ends the
// program by SIGABRT even when the handler returns.
INSTANTIATE_TEST_SUITE_P(Faults, RealFault,
                         testing::Values(FaultCase{SIGSEGV, writeToAPageThatMayNotBeWritten},
                                         FaultCase{SIGBUS, readPastTheEndOfAMappedFile},
                                         FaultCase{SIGSYS, callASystemCallThatSeccompTraps},
                                         FaultCase{SIGABRT, std::abort}),
                         [](const auto& p) { return signalName(p.param.sig); });
#if defined(__x86_64__) || defined(__i386__)
INSTANTIATE_TEST_SUITE_P(X86Faults, RealFault,
                         testing::Values(FaultCase{SIGFPE, divideByZero},
                                         FaultCase{SIGILL, runAnUndefinedInstruction},
                                         FaultCase{SIGTRAP, runABreakpoint}),
                         [](const auto& p) { return signalName(p.param.sig); });
#endif
#endif

// Whether the child has stopped, within ten seconds; it stays to be reaped by finish().
bool stopped(const Session& s) {
    for (int tries = 0; tries < 1000; ++tries) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(s.pid), &info, WSTOPPED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == s.pid) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// SIGSTOP cannot be caught, and while the program is stopped the shell puts its own mode on
// the terminal. Once continued, the wait takes up its raw mode again: one key ends it, nothing
// is echoed, and the terminal is left as it was before the wait.
TEST(KeyWait, TakesUpRawModeAgainWhenContinuedAfterSigstop) {
    Session s = atWait();
    ASSERT_EQ(kill(s.pid, SIGSTOP), 0);
    ASSERT_TRUE(stopped(s));
    ASSERT_EQ(tcsetattr(s.master, TCSANOW, &s.initial), 0); // as the shell does
    ASSERT_EQ(kill(s.pid, SIGCONT), 0);
    EXPECT_TRUE(waitForMode(s, true)) << "the wait went on with the terminal cooked";
    const std::size_t before = s.output.size();
    send(s, "x");
    EXPECT_TRUE(exitedZero(finish(s)));
    EXPECT_EQ(s.output.substr(before), "");
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
}

class IgnoredSignal : public testing::TestWithParam<const char*> {};

// A signal the caller chose to ignore stays ignored: the wait goes on.
TEST_P(IgnoredSignal, KeepsWaiting) {
    const std::string script = std::string("trap '' ") + GetParam() + "; exec \"$0\"";
    Session s = startSession({"/bin/sh", "-c", script, programPath()});
    ASSERT_TRUE(readUntil(s, "simulate: "));
    send(s, "1\r");
    ASSERT_TRUE(waitForMode(s, true));
    kill(s.pid, signalNumber(GetParam()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(running(s));
    EXPECT_TRUE(waitForMode(s, true));
    send(s, "x");
    EXPECT_TRUE(exitedZero(finish(s)));
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignal, testing::Values("TERM", "HUP", "INT", "USR1"),
                         [](const auto& p) { return std::string(p.param); });

// As an interactive shell runs it: its own process group, under a parent that does job control,
// so a stop signal really stops it. The shell says how the program's first run ended, waits
// for a line before it continues the job, and says how that ended.
const std::string jobScript = "set -m; \"$0\"; echo \"first $?\"; read -r go; "
                              "fg > /dev/null; echo \"then $?\"";

// The number after the label in what the shell said, or -1.
int reported(const Session& s, const std::string& label) {
    const std::size_t at = s.output.find(label);
    return at == std::string::npos
               ? -1
               : static_cast<int>(std::strtol(s.output.c_str() + at + label.size(), nullptr, 10));
}

// Starts the program under the job-control shell and returns once it waits for the key.
Session jobAtWait() {
    Session s = startSession({"/bin/bash", "--norc", "-c", jobScript, programPath()});
    EXPECT_TRUE(readUntil(s, "simulate: "));
    send(s, "1\r");
    EXPECT_TRUE(waitForMode(s, true));
    return s;
}

class StopSignal : public testing::TestWithParam<int> {};

// While stopped the terminal is as it was; once continued the program waits for a key anew.
TEST_P(StopSignal, RestoresStopsAndWaitsAgainWhenContinued) {
    Session s = jobAtWait();
    const pid_t job = tcgetpgrp(s.master);
    ASSERT_GT(job, 0);
    kill(-job, GetParam());
    ASSERT_TRUE(readUntil(s, "first "));
    EXPECT_TRUE(readUntil(s, "first " + std::to_string(128 + GetParam())));
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
    send(s, "go\r"); // the shell continues the job only now
    EXPECT_TRUE(waitForMode(s, true)) << "waits again once continued";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(s.output.find("then"), std::string::npos) << "ended without a key";
    send(s, "x");
    EXPECT_TRUE(readUntil(s, "then 0"));
    EXPECT_TRUE(exitedZero(finish(s)));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGTSTP, SIGTTIN, SIGTTOU), byName);

struct SignalPair {
    int first;
    int second;
};

void PrintTo(const SignalPair& p, std::ostream* os) {
    *os << signalName(p.first) << " then " << signalName(p.second);
}

class StopAndEnd : public testing::TestWithParam<SignalPair> {};

// A stop and a signal that ends the program, sent at once: neither is lost. As without
// handlers, the program may stop first, but the other signal ends it, at once or when it is
// continued; it never waits for a key again.
TEST_P(StopAndEnd, EndsByTheEndingSignal) {
    const auto [first, second] = GetParam();
    const int ending = isStopSignal(first) ? second : first;
    if (emulatorTakes(ending)) {
        GTEST_SKIP() << signalName(ending) << " does not reach an emulated program reliably";
    }
    Session s = jobAtWait();
    const pid_t job = tcgetpgrp(s.master);
    ASSERT_GT(job, 0);
    kill(job, first);
    kill(job, second);
    ASSERT_TRUE(readUntil(s, "first "));
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
    send(s, "go\r");
    ASSERT_TRUE(readUntil(s, "then ")) << "waited again: " << s.output.substr(s.output.size() - 20);
    const int firstStatus = reported(s, "first ");
    const int thenStatus = reported(s, "then ");
    EXPECT_TRUE(
        firstStatus == 128 + ending ||
        (firstStatus >= 128 && isStopSignal(firstStatus - 128) && thenStatus == 128 + ending))
        << "first " << firstStatus << ", then " << thenStatus;
    EXPECT_TRUE(sameMode(currentMode(s), s.initial));
    finish(s);
}

// The ending signal numbered above the stop and below it, in both orders.
INSTANTIATE_TEST_SUITE_P(Signals, StopAndEnd,
                         testing::Values(SignalPair{SIGTSTP, SIGPROF}, SignalPair{SIGPROF, SIGTSTP},
                                         SignalPair{SIGTSTP, SIGTERM}, SignalPair{SIGTERM, SIGTSTP},
                                         SignalPair{SIGTTOU, SIGRTMIN},
                                         SignalPair{SIGXCPU, SIGTTIN}),
                         [](const auto& p) {
                             return signalName(p.param.first) + "_then_" +
                                    signalName(p.param.second);
                         });

} // namespace
