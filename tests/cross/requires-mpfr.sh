#!/bin/sh
# SPDX-License-Identifier: MIT
# A cross build (the preset cross) configured on a sysroot without MPFR stops, saying what it
# lacks, rather than leaving the MPFR program and its tests out.
# Usage: requires-mpfr.sh CMAKE SOURCE_DIR CMAKE_ARGUMENT...
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
cmake=$1 source=$2
shift 2
mkdir "$scratch/sysroot"
if (cd "$source" && ARCH=any "$cmake" --preset cross -B "$scratch/build" \
    -DCLOCKDRIFT_SYSROOT="$scratch/sysroot" "$@") > "$scratch/log" 2>&1; then
    fail "configured without MPFR"
fi
grep -q "libmpfr-dev" "$scratch/log" || fail "stopped, but not for MPFR: $(cat "$scratch/log")"
