// SPDX-License-Identifier: MIT
// The archive linked into a shared object, as a plugin would have it.
#include "digits/digit_string.h"

extern "C" int pluginSum() {
    return toInt(Add("40", "2"));
}
