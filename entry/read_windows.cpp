// SPDX-License-Identifier: MIT
#include "entry/read_some.h"

#include <io.h>

// _read takes an unsigned count; the reader's blocks are far below its limit.
long readSome(int fd, char* buf, std::size_t size) {
    return _read(fd, buf, static_cast<unsigned>(size));
}
