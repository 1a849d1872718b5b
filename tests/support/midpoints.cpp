// SPDX-License-Identifier: MIT
#include "midpoints.h"

#include <vector>

namespace {

using Limbs = std::vector<std::uint64_t>; // base 10^9, least significant first

// Multiplies by factor and adds add, in place. Even 999,999,999 × 5^13 is about 1.2 × 10^18, well
// inside 64 bits.
void mulAdd(Limbs& limbs, std::uint64_t factor, std::uint64_t add) {
    std::uint64_t c = add;
    for (auto& limb : limbs) {
        const std::uint64_t v = limb * factor + c;
        limb = v % 1'000'000'000;
        c = v / 1'000'000'000;
    }
    // One carry may need two limbs: 2^64 - 1 leaves about 1.8 × 10^10 here.
    for (; c != 0; c /= 1'000'000'000) {
        limbs.push_back(c % 1'000'000'000);
    }
}

} // namespace

// That odd number times 5^q.
std::string midpointDigits(std::uint64_t below, int q) {
    Limbs limbs{0};
    mulAdd(limbs, 1, below);
    mulAdd(limbs, 2, 1);
    int k = 0;
    for (; k + 13 <= q; k += 13) {
        mulAdd(limbs, 1'220'703'125, 0); // 5^13
    }
    for (; k < q; ++k) {
        mulAdd(limbs, 5, 0);
    }
    std::string text = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string part = std::to_string(*it);
        // Lower limbs keep their leading zeros: {5, 1} reads 1000000005, not 15.
        text += std::string(9 - part.size(), '0') + part;
    }
    return text;
}
