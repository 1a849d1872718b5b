#!/bin/sh
# SPDX-License-Identifier: MIT
# The source tree added to another project with add_subdirectory.
# Usage: subdirectory-consumer.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# The source tree added to another project: the library builds as a part of it, and
# nothing else of ours is built, tested or installed there.
sub=$scratch/subdirectory
# shellcheck disable=SC2086 # one word a setting
cmake $CONSUMER_FLAGS -S "$source/tests/consumer" -B "$sub/build" -DCLOCKDRIFT_SOURCE="$source" \
    > /dev/null
cmake --build "$sub/build" > /dev/null
run "$sub/build/consumer"
built=$(find "$sub/build/clockdrift" -type f -perm -u+x -name '*clockdrift*' -o -type f \
    -name '*_tests' -o -type f -name '*_replay')
test -z "$built" || fail "a parent project built: $built"
tests=$(ctest --test-dir "$sub/build" -N | sed -n 's/^Total Tests: //p')
test "${tests:-0}" = 0 || fail "a parent project got $tests tests of ours"
DESTDIR=$sub/staged cmake --install "$sub/build" > /dev/null
test ! -e "$sub/staged" || fail "a parent project installs: $(cd "$sub/staged" && find .)"
