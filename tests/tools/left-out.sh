#!/bin/sh
# SPDX-License-Identifier: MIT
# What a build configured without a package says it leaves out, and which package brings it:
# without pkg-config, MPFR cannot even be looked for (pkgconf, not libmpfr-dev); without
# GoogleTest, the unit and terminal tests.
# Usage: left-out.sh SOURCE_DIR CMAKE
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1 cmake=$2
"$cmake" -S "$source" -B "$scratch/build" -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -Dgtest_source="$scratch/none" > "$scratch/log" 2>&1 ||
    fail "configuring without pkg-config and GoogleTest failed: $(cat "$scratch/log")"
said=$(cat "$scratch/build/left-out.txt")
for part in "the program on MPFR, its tests and the backend comparisons (pkgconf)" \
    "the unit and terminal tests (libgtest-dev)"; do
    case $said in
    *"$part"*) ;;
    *) fail "without the package, left-out.txt does not say [$part]: $said" ;;
    esac
done
case $said in
*libmpfr-dev*) fail "MPFR named where pkg-config is what is missing: $said" ;;
esac
