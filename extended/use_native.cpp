// SPDX-License-Identifier: MIT
// Linked into a program that computes on the x87 unit.
#include "extended/backend.h"

const ExtendedBackend& chosenBackend = nativeBackend;
