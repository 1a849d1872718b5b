// SPDX-License-Identifier: MIT
#include "digits/digit_string.h"

int ownCarry();

int main() {
    // As a program finds them, before any call.
    const bool fresh = carry == 0 && flag;
    const bool sum = Add("95", "7") == "102" && carry == 1 && toInt(" -12") == -12;
    return fresh && sum && ownCarry() == 42 ? 0 : 1;
}
