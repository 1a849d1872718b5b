#pragma once

// Waits for one key at the controlling terminal, never on standard input, without echo.
// Returns at once when there is no terminal to press a key on.
void waitForKey();
