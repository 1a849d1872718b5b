// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

// The bytes that write puts on a stream, read back whole, or nothing if the stream could not
// be made, written or read. The stream is a temporary file opened in binary mode, so line ends
// come back as they were written.
std::optional<std::string> captured(const std::function<void(std::FILE*)>& write);
