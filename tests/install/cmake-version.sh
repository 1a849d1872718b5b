#!/bin/sh
# SPDX-License-Identifier: MIT
# Another major version is another library: find_package refuses it, earlier or later, and
# says it is for its version.
# Usage: cmake-version.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

major=${version%%.*}
for wanted in "$((major - 1)).9" "$((major + 1)).0"; do
    if configureConsumer "$scratch/wants-$wanted" "$stage" -DCLOCKDRIFT_WANTED="$wanted" \
        > "$scratch/log" 2>&1; then
        fail "find_package(clockdrift $wanted) took version $version"
    fi
    grep -q "clockdriftConfig.cmake, version: $version" "$scratch/log" ||
        fail "find_package(clockdrift $wanted) failed, but not for its version:" \
            "$(cat "$scratch/log")"
done
