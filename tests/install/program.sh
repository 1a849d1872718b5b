#!/bin/sh
# SPDX-License-Identifier: MIT
# The staged program runs.
# Usage: program.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# No controlling terminal, so no keypress wait.
# shellcheck disable=SC2086 # the emulator and its options
out=$(printf '1\n' | setsid -w $RUN "$stage/bin/clockdrift")
printf '%s\n' "$out" | grep -qx 'The difference in number of seconds =  12776' ||
    fail "unexpected output: $out"
