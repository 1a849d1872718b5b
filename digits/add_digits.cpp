// SPDX-License-Identifier: MIT
// The fast path for digits with a carry of 0 or 1: the sum written over the longer operand in
// steps of many columns, each step checking its bytes as it adds them.
#include "digits/add_paths.h"
#include "digits/digit_string.h"

#include <string>
#include <string_view>
#include <utility>

inline namespace clockdrift_digits {
namespace detail {
namespace {

// Undoes the first done columns (from the right) written over a: each was a digit, so the
// operand is the sum less the other operand and the carry-in, column by column.
void restore(std::string& a, std::string_view b, std::size_t done, unsigned c) {
    for (std::size_t k = 0; k < done; ++k) {
        char& digit = a[a.size() - 1 - k];
        int v = (digit - '0') - static_cast<int>(c);
        if (k < b.size()) {
            v -= b[b.size() - 1 - k] - '0';
        }
        c = v < 0 ? 1 : 0;
        digit = static_cast<char>('0' + v + 10 * static_cast<int>(c));
    }
}

// The carry out of the most significant column is settled by the first column from the top
// whose digits do not add up to 9; only a run of nines lets the carry-in through.
unsigned topCarry(std::string_view longer, std::string_view shorter, unsigned c) {
    const std::size_t offset = longer.size() - shorter.size();
    for (std::size_t k = 0; k < longer.size(); ++k) {
        const int s = (longer[k] - '0') + (k >= offset ? shorter[k - offset] - '0' : 0);
        if (s != 9) {
            return s > 9 ? 1 : 0;
        }
    }
    return c;
}

// A string of size characters, the first a '1': the steps write each of the others once.
// Where the library has C++23's resize_and_overwrite they are left unwritten here; elsewhere
// the string must be filled first.
void withLeadingOne(std::string& s, std::size_t size) {
#if defined(__cpp_lib_string_resize_and_overwrite)
    // The size is ours, not the one handed to the operation: GCC 12's library hands over the
    // capacity it allocated instead.
    s.resize_and_overwrite(size, [size](char* p, std::size_t) {
        *p = '1';
        return size;
    });
#else
    s.assign(size, '1');
#endif
}

// The wide steps for as many columns as they take; word steps for the rest, which also find
// again any non-digit that stopped a wide step.
Run addSteps(const WideSteps& wide, const char* a, const char* b, char* out, std::size_t n,
             unsigned c) {
    const Run done =
        wide.steps != nullptr && n >= wide.least ? wide.steps(a, b, out, n, c) : Run{c, 0};
    const Run rest = wordSteps(a, b, out, n - done.done, done.carry);
    return {rest.carry, done.done + rest.done};
}

} // namespace

std::optional<std::string> addDigits(std::string& first, std::string& second,
                                     const WideSteps& wide) {
    // Column sums commute, so the longer operand can always be the one with columns left over.
    std::string& a = first.size() >= second.size() ? first : second;
    const std::string& b = &a == &first ? second : first;
    if (a.empty()) {
        return std::string(carry != 0 && flag ? "1" : "");
    }
    const auto c = static_cast<unsigned>(carry);
    // Without a new leading digit the sum fits in the longer operand, which is ours to
    // overwrite; with one, it gets a buffer of its own, the 1 already in place.
    std::string lead;
    if (topCarry(a, b, c) != 0 && flag) {
        withLeadingOne(lead, a.size() + 1);
    }
    std::string& sum = lead.empty() ? a : lead;
    const std::size_t high = a.size() - b.size();
    char* const out = sum.data() + (sum.size() - a.size());
    const Run low = addSteps(wide, a.data() + high, b.data(), out + high, b.size(), c);
    Run top{low.carry, 0};
    if (low.done == b.size() && high != 0) {
        top = addSteps(wide, a.data(), nullptr, out, high, low.carry);
    }
    if (low.done + top.done < a.size()) {
        if (&sum == &a) {
            restore(a, b, low.done + top.done, c);
        }
        return std::nullopt;
    }
    carry = static_cast<int>(top.carry);
    // sum may be the caller's operand, not a local: without the move it would be copied.
    // cppcheck-suppress returnStdMoveLocal
    return std::move(sum);
}

} // namespace detail
} // namespace clockdrift_digits
