// SPDX-License-Identifier: MIT
#include "portable_steps.h"

inline namespace clockdrift_digits {
namespace detail {

// Each defined by its kind's own file, built on SIMDe under this name.
Run avx2StepsOnSimde(const char* a, const char* b, char* out, std::size_t n, unsigned c);
Run avx512StepsOnSimde(const char* a, const char* b, char* out, std::size_t n, unsigned c);
Run neonStepsOnSimde(const char* a, const char* b, char* out, std::size_t n, unsigned c);

// As the files for their processors take them.
WideSteps portableSteps(StepKind kind) {
    switch (kind) {
    case StepKind::avx2:
        return {avx2StepsOnSimde, 32};
    case StepKind::avx512:
        return {avx512StepsOnSimde, 32};
    case StepKind::neon:
        return {neonStepsOnSimde, 16};
    case StepKind::words:
        break;
    }
    return {};
}

} // namespace detail
} // namespace clockdrift_digits
