// SPDX-License-Identifier: MIT
#include "entry/read_some.h"

#include <unistd.h>

long readSome(int fd, char* buf, std::size_t size) {
    return read(fd, buf, size);
}
