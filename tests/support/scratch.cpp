// SPDX-License-Identifier: MIT
#include "scratch.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// Makes a uniquely named folder on construction and deletes it with its contents on destruction.
Scratch::Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/clockdrift-test.XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        path = pattern;
    }
}

Scratch::~Scratch() {
    if (!path.empty()) {
        // With an error code to fill, remove_all reports failure without throwing from a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}
