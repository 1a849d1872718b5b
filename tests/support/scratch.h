// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A folder of the test's own under the temporary folder (TMPDIR, or /tmp), made with mkdtemp
// and removed with everything in it at the end, so that suites run side by side on one machine
// never meet each other's files. path is empty if it could not be made.
struct Scratch {
    std::string path;

    Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch();

    // A path inside the folder.
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};
