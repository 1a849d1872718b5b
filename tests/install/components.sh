#!/bin/sh
# SPDX-License-Identifier: MIT
# Each install component alone installs exactly its files: the Debian packages are split by them.
# Usage: components.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# Each component alone installs exactly its files: the Debian packages are split by them.
# The CMake package and the .pc file lie beside the archive, in the build's libdir.
type=$(cached CMAKE_BUILD_TYPE | tr '[:upper:]' '[:lower:]')
for component in program man dev; do
    case $component in
    program) expected="bin/clockdrift" ;;
    man) expected="share/man/man1/clockdrift.1" ;;
    dev)
        expected="include/clockdrift/digits/digit_string.h
$libdir/cmake/clockdrift/clockdriftConfig.cmake
$libdir/cmake/clockdrift/clockdriftConfigVersion.cmake
$libdir/cmake/clockdrift/clockdriftTargets-${type:-noconfig}.cmake
$libdir/cmake/clockdrift/clockdriftTargets.cmake
$libdir/libclockdrift-digits.a
$libdir/pkgconfig/clockdrift-digits.pc"
        ;;
    esac
    DESTDIR=$scratch/$component cmake --install "$build" --prefix "$prefix" \
        --component "$component" > /dev/null
    got=$(filesIn "$scratch/$component$prefix")
    test "$got" = "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ||
        fail "the $component component installed: $got"
done
