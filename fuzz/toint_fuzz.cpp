// SPDX-License-Identifier: MIT
// toInt on arbitrary text against a model built on std::from_chars.
#include "digits/digit_string.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

int model(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == text.npos) {
        return 0;
    }
    // from_chars takes a minus sign but no plus sign.
    if (text[i] == '+') {
        ++i;
        if (i == text.size() || text[i] < '0' || text[i] > '9') {
            return 0;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (toInt(std::string(text)) != model(text)) {
        std::abort();
    }
    return 0;
}
