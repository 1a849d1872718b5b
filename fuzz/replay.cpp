// SPDX-License-Identifier: MIT
// A fuzz target run once on every file in the folders given, without libFuzzer: make test
// replays the saved inputs this way. A failing input aborts, as it does under the fuzzer.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The whole file, or nothing when it cannot be opened or read: an input that cannot be
// replayed is a failure, not an empty input.
std::optional<std::vector<std::uint8_t>> contents(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const int error = std::ferror(in) != 0 ? errno : 0;
    (void)std::fclose(in);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    bytes.shrink_to_fit();
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            // A buffer of exactly the input's size, so that a sanitizer sees a read past it.
            const auto input = contents(file);
            if (!input) {
                (void)std::fprintf(stderr, "cannot read %s: %s\n", file.c_str(),
                                   std::strerror(errno));
                return 1;
            }
            std::printf("%s\n", file.filename().c_str());
            (void)std::fflush(stdout);
            LLVMFuzzerTestOneInput(input->data(), input->size());
            ++count;
        }
    }
    std::printf("%zu inputs replayed\n", count);
    // No input at all means a wrong folder, not a pass.
    return count == 0 ? 1 : 0;
}
