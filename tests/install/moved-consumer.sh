#!/bin/sh
# SPDX-License-Identifier: MIT
# The staged tree, moved, still found by CMake and pkg-config.
# Usage: moved-consumer.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# Staged, then moved elsewhere: the CMake package finds itself where it now is, and so
# does the .pc file, but for a build configured for /usr, whose file names /usr.
DESTDIR=$scratch/staged cmake --install "$build" --prefix "$prefix"
mv "$scratch/staged$prefix" "$scratch/moved"
configureConsumer "$scratch/consumer" "$scratch/moved"
cmake --build "$scratch/consumer"
run "$scratch/consumer/consumer"
if [ "$configured" != /usr ]; then
    eval "set -- $(PKG_CONFIG_PATH=$scratch/moved/$libdir/pkgconfig pkg-config --cflags \
        --libs clockdrift-digits)"
    "${CXX:-c++}" "$source/tests/consumer/consumer.cpp" "$source/tests/consumer/own_globals.cpp" \
        "$@" -o "$scratch/consumer-pc"
    run "$scratch/consumer-pc"
fi
