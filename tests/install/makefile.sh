#!/bin/sh
# SPDX-License-Identifier: MIT
# make run, make install and make uninstall on the build.
# Usage: makefile.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

other=/opt/clockdrift-other
# make run, in a build of its own (for this machine, even in a build for another, whose compiler
# CXX names), shows the dialogue and nothing of make's, and builds all that make install
# installs: after it, make install installs it all.
partial=$scratch/partial
first=$(cd "$source" && printf '1\n' | env -u CXX make run BUILD="$partial" \
    CMAKE_FLAGS=-DBUILD_TESTING=OFF | sed -n 1p)
case $first in
"This is a clock made jointly by"*) ;;
*) fail "make run began with: $first" ;;
esac
make -s -C "$source" install BUILD="$partial" DESTDIR="$scratch/after-run" > /dev/null
test "$(filesIn "$scratch/after-run/usr/local")" = "$(LIBDIR=lib TYPE=release installed program \
    man dev)" || fail "installed after make run: $(filesIn "$scratch/after-run" | xargs)"
# make install and make uninstall take the build's prefix, and refuse another, saying
# what to do.
for target in install uninstall; do
    if make -s -C "$source" "$target" BUILD="$build" DESTDIR="$scratch/refused" \
        PREFIX=$other 2> "$scratch/refused.err"; then
        fail "make $target PREFIX=$other went on with a build configured for $configured"
    fi
    grep -q "run make PREFIX=$other first" "$scratch/refused.err" ||
        fail "$(cat "$scratch/refused.err")"
done
test ! -e "$scratch/refused" || fail "a refused make install installed something"
# An install that cannot be done fails make.
if make -s -C "$source" install BUILD="$build" DESTDIR=/dev/null/x > "$scratch/said" 2>&1; then
    fail "make install DESTDIR=/dev/null/x succeeded"
fi
# Each CMake words it its own way, the path on the line or below it.
{ grep -q 'CMake Error' "$scratch/said" && grep -q '^ *file .*directory' "$scratch/said" &&
    grep -q '/dev/null/x' "$scratch/said"; } ||
    fail "make install DESTDIR=/dev/null/x said: $(cat "$scratch/said")"
# Where the user cannot write, make install and make uninstall say to use sudo, in one line.
as=
if [ "$(id -u)" = 0 ]; then
    as="runuser -u nobody -- env -u TMPDIR"
    $as test -r "$build/CMakeCache.txt" || skip "all passed but make install as a user: nobody" \
        "cannot read $build"
fi
mkdir "$scratch/locked"
chmod 555 "$scratch/locked"
for target in install uninstall; do
    status=0
    $as make -s -C "$source" "$target" BUILD="$build" DESTDIR="$scratch/locked/in" \
        > "$scratch/said" 2>&1 || status=$?
    test "$status" != 0 || fail "make $target where the user cannot write succeeded"
    if [ "$(wc -l < "$scratch/said")" != 1 ] ||
        ! grep -q "make $target: .* cannot write to .*: sudo make $target, or " "$scratch/said"
    then
        fail "make $target where the user cannot write said: $(cat "$scratch/said")"
    fi
done
