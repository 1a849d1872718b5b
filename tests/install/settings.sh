#!/bin/sh
# SPDX-License-Identifier: MIT
# A setting asked for once is kept when another is asked for later.
# Usage: settings.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# A build of its own, configured only: a setting asked for once is kept when another is
# asked for later.
own=$scratch/build
make -s -C "$source" configure BUILD="$own" PREFIX=/opt/kept \
    CMAKE_FLAGS=-DBUILD_TESTING=OFF > /dev/null
make -s -C "$source" configure BUILD="$own" BUILD_TYPE=Debug > /dev/null
grep -qx 'CMAKE_INSTALL_PREFIX:PATH=/opt/kept' "$own/CMakeCache.txt" ||
    fail "make BUILD_TYPE=Debug after make PREFIX=/opt/kept: $(grep -e _PREFIX: \
        "$own/CMakeCache.txt")"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Debug' "$own/CMakeCache.txt" ||
    fail "make BUILD_TYPE=Debug did not configure for Debug"
