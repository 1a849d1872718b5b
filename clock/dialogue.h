// SPDX-License-Identifier: MIT
#pragma once

#include "entry/entry.h"

#include <cstdio>

// What the dialogue answers an entry with.
enum class Answer {
    report,    // greater than zero
    zero,      // zero, of either sign
    negative,  // below zero, however large or small
    notNumber, // nothing that reads as a number
    tooLarge,  // beyond the extended range
    tooSmall,  // not zero, yet rounds to zero
    tooLong,   // cut by the terminal's line limit
};

Answer answerTo(const Entry& entry);

// The one-line message, or nullptr for the report.
const char* messageOf(Answer answer);

// The header, the limits line and the prompt.
void writeHeader(std::FILE* out);

// The answer to the entry: a line end and its message, or the report.
void writeAnswer(std::FILE* out, const Entry& entry);
