// SPDX-License-Identifier: MIT
// Add on arbitrary operands, carry and flag: the fast path for digits, in every kind of step
// this processor runs, and the column rule must agree exactly, and none may do anything
// undefined.
#include "digits/add_paths.h"
#include "digits/digit_string.h"
#include "digits/step_kinds.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

// Raw bytes reach the column rule; digits, or digits with one stray byte, reach the fast path
// and its way back out.
std::string operand(FuzzedDataProvider& in) {
    const int shape = in.ConsumeIntegralInRange(0, 2);
    std::string s = in.ConsumeRandomLengthString(1 << 16);
    if (shape != 0) {
        for (auto& c : s) {
            c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
        }
    }
    if (shape == 2 && !s.empty()) {
        s[in.ConsumeIntegralInRange<std::size_t>(0, s.size() - 1)] = in.ConsumeIntegral<char>();
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<clockdrift_digits::detail::StepKind> kinds =
        clockdrift_digits::detail::runnableKinds();
    FuzzedDataProvider in(data, size);
    const clockdrift_digits::detail::WideSteps steps = clockdrift_digits::detail::stepsOf(
        kinds[in.ConsumeIntegralInRange<std::size_t>(0, kinds.size() - 1)]);
    const int carryIn =
        in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 1) : in.ConsumeIntegral<int>();
    flag = in.ConsumeBool();
    const std::string first = operand(in);
    const std::string second = operand(in);

    carry = carryIn;
    const std::string expected = clockdrift_digits::detail::addGeneral(first, second);
    const int expectedCarry = carry;
    carry = carryIn;
    std::string a = first;
    std::string b = second;
    if (clockdrift_digits::detail::addWith(steps, a, b) != expected || carry != expectedCarry) {
        std::abort();
    }
    return 0;
}
