#!/bin/sh
# SPDX-License-Identifier: MIT
# A cross build configured on a sysroot without MPFR stops, saying what it lacks, rather than
# leaving the MPFR program and its tests out.
# Usage: requires-mpfr.sh CMAKE SOURCE_DIR ARCH
set -eu
cmake=$1 source=$2 arch=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-cross.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/sysroot"
if "$cmake" -S "$source" -B "$scratch/build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/cross.cmake" \
    -DCLOCKDRIFT_ARCH="$arch" -DCLOCKDRIFT_SYSROOT="$scratch/sysroot" > "$scratch/log" 2>&1; then
    echo "configured for $arch without MPFR" >&2
    exit 1
fi
grep -q "libmpfr-dev" "$scratch/log" || { cat "$scratch/log" >&2; exit 1; }
echo "stopped without MPFR, as it should"
