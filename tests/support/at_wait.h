// SPDX-License-Identifier: MIT
#pragma once

// For the tests of the key wait: the program run until it waits for the key.

#include "terminal.h"

#include <gtest/gtest.h>
#include <string>

// Starts the program, answers the prompt and returns once it waits for the key.
inline Session atWait(const std::string& typed = "1\r") {
    Session s = startSession({programPath()});
    EXPECT_TRUE(readUntil(s, "simulate: "));
    send(s, typed);
    EXPECT_TRUE(readUntil(s, "PI = 0.00750072 seconds\r\n\r\n"));
    EXPECT_TRUE(waitForMode(s, true));
    return s;
}
