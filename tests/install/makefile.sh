#!/bin/sh
# SPDX-License-Identifier: MIT
# make run, make install and make uninstall on the build.
# Usage: makefile.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

other=/opt/clockdrift-other
# make run shows the dialogue and nothing of make's, run from a shell (not from the make
# that may be running these tests).
first=$(cd "$source" && printf '1\n' | make run BUILD="$build" | sed -n 1p)
case $first in
"This is a clock made jointly by"*) ;;
*) fail "make run began with: $first" ;;
esac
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
if make -s -C "$source" install BUILD="$build" DESTDIR=/dev/null/x > /dev/null 2>&1; then
    fail "make install DESTDIR=/dev/null/x succeeded"
fi
