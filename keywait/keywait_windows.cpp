// SPDX-License-Identifier: MIT
// The key wait at the Windows console.
#include "keywait/keywait.h"

#include <conio.h>
#include <windows.h>

bool outputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The console's own input, whatever standard input is; none when no console is attached.
void waitForKey() {
    const HANDLE console =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD mode = 0;
    // Keys typed before the wait, such as the rest of a pasted block, must not end it.
    if (GetConsoleMode(console, &mode) && FlushConsoleInputBuffer(console)) {
        // Arrows and function keys come as two codes, a 0 or 0xE0 prefix and then the key, both
        // at once. 0xE0 is also a character of its own (à, Ó), which comes alone.
        const int key = _getch();
        if ((key == 0 || key == 0xE0) && _kbhit()) {
            _getch();
        }
    }
    CloseHandle(console);
}
