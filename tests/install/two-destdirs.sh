#!/bin/sh
# SPDX-License-Identifier: MIT
# One build installed into two DESTDIRs: each uninstall removes its own tree and leaves the
# other whole.
# Usage: two-destdirs.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

for dest in one two; do
    make -s -C "$source" install BUILD="$build" DESTDIR="$scratch/$dest" > /dev/null
done
whole=$(filesIn "$scratch/two")
make -s -C "$source" uninstall BUILD="$build" DESTDIR="$scratch/one" > /dev/null
test -z "$(filesIn "$scratch/one")" || fail "left in one: $(filesIn "$scratch/one")"
test "$(filesIn "$scratch/two")" = "$whole" || fail "uninstalling one took from two"
test -x "$scratch/two$configured/bin/clockdrift" || fail "nothing was installed into two"
make -s -C "$source" uninstall BUILD="$build" DESTDIR="$scratch/two" > /dev/null
test -z "$(filesIn "$scratch/two")" || fail "left in two: $(filesIn "$scratch/two")"
