// SPDX-License-Identifier: MIT
#include "entry/read_some.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool isConsole(int fd) {
    DWORD mode = 0;
    return GetConsoleMode(handleOf(fd), &mode) != 0;
}

} // namespace

// A file or a pipe is read in binary mode: text mode makes each CR LF one LF and ends at a
// Ctrl-Z, so that the bytes read would not be the bytes to put back (a CR is blank to the
// entry anyway). The console keeps its text mode, in which a line typed there ends at Enter
// (read in binary mode under Wine, it never ends). _read takes an unsigned count; the reader's
// blocks are far below its limit.
long readSome(int fd, char* buf, std::size_t size) {
    if (!isConsole(fd)) {
        (void)_setmode(fd, _O_BINARY);
    }
    return _read(fd, buf, static_cast<unsigned>(size));
}

// Seeking on a pipe or a console gives no error but an undefined result: files alone.
void putBack(int fd, std::size_t count) {
    const HANDLE handle = handleOf(fd);
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK) {
        (void)_lseeki64(fd, -static_cast<long long>(count), SEEK_CUR);
    }
}
