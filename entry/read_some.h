// SPDX-License-Identifier: MIT
#pragma once

// Reading a descriptor, as the platform spells it: the build takes read_posix.cpp or
// read_windows.cpp.

#include <cstddef>

// One read(2): the bytes read, 0 at the end, or -1 with errno set.
long readSome(int fd, char* buf, std::size_t size);

// The longest line, its line end included, that a reader gets from fd when it is a terminal
// that gathers lines as they are typed (canonical mode): the terminal keeps no more of a line
// and drops what is typed past it. 0 when fd is no such terminal, or a line has no such limit.
std::size_t terminalLineLimit(int fd);

// Moves the descriptor's offset back over the last count bytes read, so that whoever reads
// it next starts there, as a shell's read leaves a file. Only a file can be put back: on a
// pipe or a terminal this does nothing.
void putBack(int fd, std::size_t count);
