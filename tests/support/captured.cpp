// SPDX-License-Identifier: MIT
#include "captured.h"

namespace {

// The flush comes first so that a failed write of buffered bytes shows before the file is read
// back from its start.
bool readBack(std::FILE* file, std::string& text) {
    if (std::fflush(file) != 0 || std::ferror(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
    }
    // fread returns 0 at the end and on an error alike; only ferror tells a whole text from a cut
    // one.
    return std::ferror(file) == 0;
}

} // namespace

std::optional<std::string> captured(const std::function<void(std::FILE*)>& write) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        return std::nullopt;
    }
    write(file);
    std::string text;
    const bool ok = readBack(file, text);
    (void)std::fclose(file);
    if (!ok) {
        return std::nullopt;
    }
    return text;
}
