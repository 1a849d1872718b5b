#!/bin/sh
# SPDX-License-Identifier: MIT
# Stages the install of the build, read by the steps that need it: every part is there.
# Usage: stage.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

rm -rf "$staged"
mkdir -p "$staged"
DESTDIR=$staged/destdir cmake --install "$build" --prefix "$prefix"
for f in bin/clockdrift share/man/man1/clockdrift.1 include/clockdrift/digits/digit_string.h \
    "$libdir/libclockdrift-digits.a" "$libdir/pkgconfig/clockdrift-digits.pc" \
    "$libdir/cmake/clockdrift/clockdriftConfig.cmake"; do
    test -f "$stage/$f" || fail "not installed: $f"
done
