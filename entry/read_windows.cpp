// SPDX-License-Identifier: MIT
#include "entry/read_some.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

// In binary mode: text mode makes each CR LF one LF and ends at a Ctrl-Z, so that the bytes
// read would not be the bytes to put back. A CR is blank to the entry anyway. _read takes an
// unsigned count; the reader's blocks are far below its limit.
long readSome(int fd, char* buf, std::size_t size) {
    (void)_setmode(fd, _O_BINARY);
    return _read(fd, buf, static_cast<unsigned>(size));
}

// A console hands its lines to _read in pieces, without losing any.
std::size_t terminalLineLimit(int) {
    return 0;
}

// Seeking on a pipe or a console gives no error but an undefined result: files alone.
void putBack(int fd, std::size_t count) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK) {
        (void)_lseeki64(fd, -static_cast<long long>(count), SEEK_CUR);
    }
}
