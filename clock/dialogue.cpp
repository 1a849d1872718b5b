// SPDX-License-Identifier: MIT
#include "clock/dialogue.h"

#include "clock/clock_model.h"

#include <cstdio>

namespace {

// Three tests against zero: -0 is zero. (The entry reader makes no NaN.)
Answer answerToNumber(Extended years) {
    if (isZero(years)) {
        return Answer::zero;
    }
    if (isNegative(years)) {
        return Answer::negative;
    }
    return Answer::report;
}

} // namespace

// An entry that cannot be held never reaches the clock: it gets its own message, unless it is
// negative, which is the message any negative entry gets.
Answer answerTo(const Entry& entry) {
    switch (entry.kind) {
    case EntryKind::number:
        return answerToNumber(entry.value);
    case EntryKind::notNumber:
        return Answer::notNumber;
    case EntryKind::tooLarge:
        return isNegative(entry.value) ? Answer::negative : Answer::tooLarge;
    case EntryKind::tooSmall:
        return isNegative(entry.value) ? Answer::negative : Answer::tooSmall;
    case EntryKind::tooLong:
        return Answer::tooLong;
    }
    return Answer::notNumber; // no kind of entry is left
}

const char* messageOf(Answer answer) {
    switch (answer) {
    case Answer::zero:
        return "The minimum number of years that can be simulated is 1...";
    case Answer::negative:
        return "Negative number of years do not exist...";
    case Answer::notNumber:
        return "The number of years must be a number...";
    case Answer::tooLarge:
        return "The number of years is too large to simulate...";
    case Answer::tooSmall:
        return "The number of years is too small to simulate...";
    case Answer::tooLong:
        return "The number of years is too long to type at a terminal...";
    case Answer::report:
        break;
    }
    return nullptr;
}

// Errors are left in the stream's error indicator for the caller, who flushes it.
void writeHeader(std::FILE* out) {
    (void)std::fputs(
        "This is a clock made jointly by Pellard and Kovrin which converts time at the "
        "North Pole which is a circular orbit to an eliptical one using 30 digits of "
        "the mathematical constant PI\n"
        "\n\n"
        "The maximum number of years that can be simulated is 20e+300 years.\n"
        "\n\n\n"
        "Enter the number of years to simulate: ",
        out);
}

void writeAnswer(std::FILE* out, const Entry& entry) {
    const Answer answer = answerTo(entry);
    if (answer == Answer::report) {
        printClockReport(entry.value, out);
    } else if (const char* message = messageOf(answer)) {
        (void)std::fprintf(out, "\n%s\n", message);
    }
}
