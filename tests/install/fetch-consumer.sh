#!/bin/sh
# SPDX-License-Identifier: MIT
# The release's source archive (the upstream tree tools/export-source.sh writes), fetched into
# another project by FetchContent: the library builds as a part of it, and nothing else of ours
# is built or tested there. The archive holds nothing of any build, wherever its folder is.
# Usage: fetch-consumer.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

bash "$source/tools/export-source.sh" --tar "$scratch/clockdrift.tar"
built=$(tar -tf "$scratch/clockdrift.tar" | grep -e CMakeCache.txt -e '/debian/' || true)
test -z "$built" || fail "the source archive holds: $built"
fetch=$scratch/fetch
# shellcheck disable=SC2086 # one word a setting
cmake $CONSUMER_FLAGS -S "$source/tests/consumer" -B "$fetch" \
    -DCLOCKDRIFT_ARCHIVE="$scratch/clockdrift.tar" > "$scratch/log" 2>&1 ||
    fail "configuring with FetchContent: $(cat "$scratch/log")"
cmake --build "$fetch" > "$scratch/log" 2>&1 ||
    fail "building with FetchContent: $(cat "$scratch/log")"
run "$fetch/consumer"
tests=$(ctest --test-dir "$fetch" -N | sed -n 's/^Total Tests: //p')
test "${tests:-0}" = 0 || fail "a project fetching ours got $tests tests of ours"
