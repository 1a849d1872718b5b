// SPDX-License-Identifier: MIT
// Add: the column rule, taken literally for any bytes and any carry, and the choice of the
// fast path for digits with a carry of 0 or 1.
#include "digits/digit_string.h"

#include "digits/add_paths.h"
#include "digits/step_choice.h"

#include <algorithm>
#include <optional>
#include <utility>

int clockdrift_digits::carry = 0;
bool clockdrift_digits::flag = true;

inline namespace clockdrift_digits {
namespace detail {
namespace {

int code(char c) {
    return static_cast<signed char>(c);
}

// Column values are computed in 64 bits: a caller may leave carry anywhere in the int range,
// where code + code + carry would overflow an int. The quotient always fits back in an int.
void addColumn(std::string& sum, long long column) {
    sum.push_back(static_cast<char>('0' + column % 10));
    carry = static_cast<int>(column / 10);
}

void addRest(std::string& sum, std::string_view rest) {
    for (auto k = rest.size(); k-- > 0;) {
        addColumn(sum, code(rest[k]) + static_cast<long long>(carry) - '0');
    }
}

} // namespace

std::string addGeneral(std::string_view first, std::string_view second) {
    std::string sum;
    sum.reserve(std::max(first.size(), second.size()) + 1);
    std::size_t i = first.size();
    std::size_t j = second.size();
    for (; i > 0 && j > 0; --i, --j) {
        addColumn(sum, code(first[i - 1]) + code(second[j - 1]) + static_cast<long long>(carry) -
                           2LL * '0');
    }
    addRest(sum, first.substr(0, i));
    addRest(sum, second.substr(0, j));
    if (carry != 0 && flag) {
        // Only the low 8 bits of '0' + carry make the character.
        sum.push_back(static_cast<char>(
            static_cast<unsigned char>(('0' + static_cast<long long>(carry)) & 0xFF)));
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

} // namespace detail
} // namespace clockdrift_digits

std::string clockdrift_digits::detail::addWith(const WideSteps& wide, std::string& first,
                                               std::string& second) {
    if (carry == 0 || carry == 1) {
        if (auto sum = addDigits(first, second, wide)) {
            return std::move(*sum);
        }
    }
    return addGeneral(first, second);
}

// The copies taken by value are Add's own to write the sum over.
std::string clockdrift_digits::Add(std::string first, std::string second) {
    return detail::addWith(detail::chosenSteps, first, second);
}
