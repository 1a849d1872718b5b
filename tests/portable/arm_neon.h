// SPDX-License-Identifier: MIT
#pragma once

// The NEON intrinsics as SIMDe implements them, in portable code that any processor runs: the
// step file finds this in place of the compiler's header when it is built a second time for
// the tests (tests/portable/CMakeLists.txt).

#include <simde/arm/neon.h>
