#!/bin/sh
# SPDX-License-Identifier: MIT
# The archive gives a consumer nothing to link to outside the library's namespace, and nothing
# that only the tests call.
# Usage: symbols.sh BUILD_DIR STAGE_DIR SOURCE_DIR (READELF and NM: the build's own)
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
archive=$stage/$libdir/libclockdrift-digits.a

# Every name a program that links the archive can bind to is in the library's namespace: a
# program may have globals of its own called carry or flag. Such a name is defined, global and
# visible: not weak (the instances of the standard library's templates, which every program
# may have its own copy of), not hidden (the compiler's own helpers, such as i386's
# __x86.get_pc_thunk.*). Left aside too: AddressSanitizer's markers of our globals. The
# section and the name are the last two fields: ppc64el puts a local entry point between.
# Each step of the pipe on its own, so that one that fails fails the test.
"${READELF:-readelf}" -Ws --wide "$archive" > "$scratch/symbols"
awk '$5 == "GLOBAL" && $6 == "DEFAULT" && $(NF - 1) != "UND" { print $NF }' \
    "$scratch/symbols" > "$scratch/bindable"
c++filt < "$scratch/bindable" > "$scratch/names"
grep -q '^clockdrift_digits::Add(' "$scratch/names" ||
    fail "no clockdrift_digits::Add among the names a program can bind to: $(cat "$scratch/names")"
outside=$(grep -v -e '^clockdrift_digits::' -e '^__odr_asan\.' "$scratch/names" || true)
test -z "$outside" || fail "defined outside the namespace clockdrift_digits: $outside"
# Nothing that exists only for the tests, the fuzz target or the benchmark to force a kind
# of step: a consumer links what Add calls, no more.
hooks=$("${NM:-nm}" -C --defined-only "$archive" |
    grep -e runnableKinds -e isRunnable -e nameOf -e stepKind || true)
test -z "$hooks" || fail "the archive holds what the tests alone call: $hooks"
