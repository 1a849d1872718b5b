// SPDX-License-Identifier: MIT
// The key wait as the program runs it, then what the console's reader still holds. The second
// code of a two-code key lives in the C runtime of the process that read the first, so only that
// process can tell whether it was left behind: console_tests runs this at Wine's console.
#include "keywait/keywait.h"

#include <conio.h>
#include <cstdio>

int main() {
    std::fputs("waiting for a key\n", stdout);
    std::fflush(stdout);
    waitForKey();
    std::fputs("left after it:", stdout);
    int left = 0;
    while (_kbhit()) {
        std::printf(" %d", _getch());
        ++left;
    }
    std::fputs(left == 0 ? " nothing\n" : "\n", stdout);
    return 0;
}
