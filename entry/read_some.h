// SPDX-License-Identifier: MIT
#pragma once

// One read(2) from a descriptor, as the platform spells it: the build takes read_posix.cpp or
// read_windows.cpp. Returns the bytes read, 0 at the end, or -1 with errno set.

#include <cstddef>

long readSome(int fd, char* buf, std::size_t size);
