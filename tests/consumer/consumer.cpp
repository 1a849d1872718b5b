// SPDX-License-Identifier: MIT
#include "digits/digit_string.h"

int ownCarry();

int main() {
    carry = 0;
    const bool sum = Add("95", "7") == "102" && carry == 1 && toInt(" -12") == -12;
    // Were carry shared, Add would leave it 1 and ownCarry() return 2.
    return sum && ownCarry() == 42 ? 0 : 1;
}
