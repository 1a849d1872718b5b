// SPDX-License-Identifier: MIT
#include "entry/read_some.h"

#include <sys/types.h>
#include <unistd.h>

long readSome(int fd, char* buf, std::size_t size) {
    return read(fd, buf, size);
}

// A pipe or a terminal refuses with ESPIPE, which leaves it as it is.
void putBack(int fd, std::size_t count) {
    (void)lseek(fd, -static_cast<off_t>(count), SEEK_CUR);
}
