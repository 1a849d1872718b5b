// SPDX-License-Identifier: MIT
// Linked into a program that computes with MPFR.
#include "extended/backend.h"

const ExtendedBackend& chosenBackend = mpfrBackend;
