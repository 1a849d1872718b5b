// SPDX-License-Identifier: MIT
#include "entry/read_some.h"

#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

// Linux's line discipline keeps 4,095 bytes of a line being typed, then takes only its end.
constexpr std::size_t canonicalLine = 4096;

long readSome(int fd, char* buf, std::size_t size) {
    return read(fd, buf, size);
}

std::size_t terminalLineLimit(int fd) {
    termios mode{};
    if (tcgetattr(fd, &mode) != 0 || (mode.c_lflag & ICANON) == 0) {
        return 0;
    }
    return canonicalLine;
}

// A pipe or a terminal refuses with ESPIPE, which leaves it as it is.
void putBack(int fd, std::size_t count) {
    (void)lseek(fd, -static_cast<off_t>(count), SEEK_CUR);
}
