// SPDX-License-Identifier: MIT
// The entry reader's scans against the plain definition, at every length through several
// vector steps and the bytes left after them, with the first byte that ends the run at every
// place and of every kind: the scan this build takes (SSE2, NEON or words), and the word scan,
// which only processors without vectors take, on every build.
#include "entry/digit_scan.h"
#include "entry/word_scan.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct ScanCase {
    const char* name;
    std::size_t (*scan)(const char*, std::size_t);
    char fill;          // a byte the run is made of
    std::string others; // the bytes that belong to the run
};

// Each text in a buffer of its own exact size, so that a sanitizer sees any read past it.
std::size_t scanned(const ScanCase& c, const std::string& text) {
    const auto buffer = std::make_unique<char[]>(text.size());
    text.copy(buffer.get(), text.size());
    return c.scan(buffer.get(), text.size());
}

TEST(DigitScan, FindsTheFirstByteOutsideTheRun) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes += static_cast<char>(b);
    }
    const ScanCase cases[] = {
        {"digitSpan", digitSpan, '7', "0123456789"},
        {"zeroSpan", zeroSpan, '0', "0"},
        {"words::digitSpan", words::digitSpan, '7', "0123456789"},
        {"words::zeroSpan", words::zeroSpan, '0', "0"},
    };
    for (const ScanCase& c : cases) {
        for (std::size_t n = 0; n <= 200; ++n) {
            std::string run(n, c.fill);
            for (std::size_t k = 0; k < n; ++k) { // every byte of the run, everywhere
                run[k] = c.others[k % c.others.size()];
            }
            ASSERT_EQ(scanned(c, run), n) << c.name << ": " << n << " bytes of the run";
            for (std::size_t at = 0; at < n; ++at) {
                std::string text = run;
                text[at] = allBytes[(n * 7 + at * 13) % 256];
                const bool stays = c.others.find(text[at]) != std::string::npos;
                ASSERT_EQ(scanned(c, text), stays ? n : at)
                    << c.name << ": byte " << static_cast<int>(text[at]) << " at " << at << " of "
                    << n;
            }
        }
        // Every byte value that ends the run, at the ends and middles of each kind of step.
        for (int b = 0; b < 256; ++b) {
            const char stray = static_cast<char>(b);
            if (c.others.find(stray) != std::string::npos) {
                continue;
            }
            for (std::size_t at : {0U, 15U, 16U, 31U, 63U, 64U, 79U, 130U}) {
                std::string text(150, c.fill);
                text[at] = stray;
                ASSERT_EQ(scanned(c, text), at) << c.name << ": byte " << b << " at " << at;
            }
        }
    }
}

} // namespace
