#include "digits/digit_string.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

int carry = 0;
bool flag = true;

namespace {

int code(char c) { return static_cast<signed char>(c); }

// Column values are computed in 64 bits: a caller may leave carry anywhere in the int range,
// and code + code + carry would then overflow an int.
char digitOf(long long column) { return static_cast<char>(48 + column % 10); }

int carryOf(long long column) { return static_cast<int>(column / 10); }

std::string addGeneral(const std::string& a, const std::string& b) {
    std::string sum;
    sum.reserve(std::max(a.size(), b.size()) + 1);
    auto i = static_cast<std::ptrdiff_t>(a.size()) - 1;
    auto j = static_cast<std::ptrdiff_t>(b.size()) - 1;
    for (; i >= 0 && j >= 0; --i, --j) {
        const long long column = code(a[static_cast<std::size_t>(i)]) +
                                 code(b[static_cast<std::size_t>(j)]) + 
                                 static_cast<long long>(carry) - 96;
        sum.push_back(digitOf(column));
        carry = carryOf(column);
    }
    for (const std::string* rest : {&a, &b}) {
        for (auto& k = rest == &a ? i : j; k >= 0; --k) {
            const long long column =
                code((*rest)[static_cast<std::size_t>(k)]) + static_cast<long long>(carry) - 48;
            sum.push_back(digitOf(column));
            carry = carryOf(column);
        }
    }
    if (carry != 0 && flag) {
        // Only the low 8 bits of 48 + carry make the character.
        sum.push_back(static_cast<char>(static_cast<unsigned char>((48LL + carry) & 0xFF)));
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

} // namespace

std::string Add(std::string first, std::string second) { return addGeneral(first, second); }

int toInt(std::string text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    // The magnitude is capped just past the largest one an int can take, so a long run of
    // digits cannot overflow it.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    const std::size_t firstDigit = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), limit + 1);
    }
    if (i == firstDigit || magnitude > (negative ? limit : limit - 1)) {
        return 0;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}
