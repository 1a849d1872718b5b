// SPDX-License-Identifier: MIT
#pragma once

// Whether standard output is a terminal or console, where a user reads what was written.
bool outputIsTerminal();

// Waits for one key at the controlling terminal, never on standard input, without echo.
// Returns at once when there is no terminal to press a key on.
void waitForKey();
