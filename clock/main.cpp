// SPDX-License-Identifier: MIT
#include "clock/clock_model.h"
#include "clock/entry.h"
#include "clock/keypress.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

void writeHeader() {
    std::cout << "This is a clock made jointly by Pellard and Kovrin which converts time at the "
                 "North Pole which is a circular orbit to an eliptical one using 30 digits of the "
                 "mathematical constant PI"
              << std::endl;
    std::cout << std::endl << std::endl;
    std::cout << "The maximum number of years that can be simulated is 20e+300 years." << std::endl;
    std::cout << std::endl << std::endl << std::endl;
    std::cout << "Enter the number of years to simulate: " << std::flush;
}

void writeMessage(const char* message) {
    std::cout << std::endl << message << std::endl;
}

// Each test stands alone, as the dialogue has always had it: -0 is zero, and a NaN would be
// none of the three.
void answer(Extended years) {
    if (isZero(years)) {
        writeMessage("The minimum number of years that can be simulated is 1...");
    }
    if (!isZero(years) && !isNan(years) && isNegative(years)) {
        writeMessage("Negative number of years do not exist...");
    }
    if (!isZero(years) && !isNan(years) && !isNegative(years)) {
        printClockReport(years);
    }
}

// An entry that cannot be held never reaches the clock: it gets its own message.
void refuse(const Entry& entry) {
    if (entry.kind == EntryKind::notNumber) {
        writeMessage("The number of years must be a number...");
    } else if (isNegative(entry.value)) {
        writeMessage("Negative number of years do not exist...");
    } else if (entry.kind == EntryKind::tooLarge) {
        writeMessage("The number of years is too large to simulate...");
    } else {
        writeMessage("The number of years is too small to simulate...");
    }
}

// The error number of a failed write to standard output, or 0. Once a write has failed the
// stream writes nothing more, so errno still holds that write's error.
int writeFailure() {
    std::cout.flush();
    if (std::cout) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

int fail(const char* what, int error) {
    (void)std::fprintf(stderr, "clockdrift: %s error: %s\n", what, std::strerror(error));
    return 1;
}

} // namespace

int main() {
    errno = 0;
    writeHeader();
    // Nobody can see the prompt, so nobody should be asked to answer it.
    if (const int error = writeFailure()) {
        return fail("write", error);
    }
    const EntryRead read = readEntry(0) /* standard input */;
    if (read.error != 0) {
        return fail("read", read.error);
    }
    errno = 0;
    if (read.entry.kind == EntryKind::number) {
        answer(read.entry.value);
    } else {
        refuse(read.entry);
    }
    if (const int error = writeFailure()) {
        return fail("write", error);
    }
    // The wait only keeps the answer in view; with the output going elsewhere there is none.
    if (outputIsTerminal()) {
        waitForKey();
    }
    return 0;
}
