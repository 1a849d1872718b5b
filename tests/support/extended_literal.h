// SPDX-License-Identifier: MIT
#pragma once

// Extended values written exactly, without long double (which is a double on some platforms):
// hexadecimal floating-point text such as "0x1.05EC6EA8225B24E4p+2" or "-0xc.7ap-3", read
// into the 80-bit pattern. The value must be one of the format's, subnormals included;
// anything else throws std::invalid_argument.

#include "extended/extended.h"

#include <ostream>
#include <string>

Extended hexValue(const std::string& text);

// For test failures: the pattern, sign and exponent then significand.
void PrintTo(const Extended& x, std::ostream* os);
