#!/bin/sh
# SPDX-License-Identifier: MIT
# What a build configured without a package leaves out, and which package brings it: without
# pkg-config, MPFR cannot even be looked for (pkgconf, not libmpfr-dev); without GoogleTest, the
# unit and terminal tests. The test left-out says it skipped, naming each, so that make test
# names them; with CLOCKDRIFT_COMPLETE the configure stops instead, naming each.
# Usage: left-out.sh SOURCE_DIR CMAKE
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1 cmake=$2
without="-DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"
parts="the program on MPFR, its tests and the backend comparisons (pkgconf)
the unit and terminal tests (libgtest-dev)"
# shellcheck disable=SC2086 # one word a setting
"$cmake" -S "$source" -B "$scratch/build" $without -Dgtest_source="$scratch/none" \
    > "$scratch/log" 2>&1 || fail "configuring without pkg-config and GoogleTest failed: $(cat "$scratch/log")"
ctest --test-dir "$scratch/build" -R '^left-out$' -V > "$scratch/said" 2>&1 ||
    fail "the test left-out: $(cat "$scratch/said")"
grep -q 'left-out .*Skipped' "$scratch/said" || fail "left-out did not skip: $(cat "$scratch/said")"
printf '%s\n' "$parts" | while IFS= read -r part; do
    grep -qF "$part" "$scratch/said" || fail "left-out does not say [$part]: $(cat "$scratch/said")"
done
! grep -q libmpfr-dev "$scratch/said" || fail "MPFR named where pkg-config is what is missing"
# shellcheck disable=SC2086
if "$cmake" -S "$source" -B "$scratch/complete" $without -Dgtest_source="$scratch/none" \
    -DCLOCKDRIFT_COMPLETE=ON > "$scratch/log" 2>&1; then
    fail "CLOCKDRIFT_COMPLETE configured a build that leaves things out"
fi
printf '%s\n' "$parts" | while IFS= read -r part; do
    tr -s ' \n' '  ' < "$scratch/log" | grep -qF "${part% (*}" ||
        fail "CLOCKDRIFT_COMPLETE does not say [$part]: $(cat "$scratch/log")"
done
