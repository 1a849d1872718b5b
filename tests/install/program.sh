#!/bin/sh
# SPDX-License-Identifier: MIT
# The staged program runs, with no controlling terminal, so with no keypress wait.
# Usage: program.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# shellcheck disable=SC2086 # the emulator and its options
out=$(printf '1\n' | setsid -w $RUN "$stage/bin/clockdrift")
printf '%s\n' "$out" | grep -qx 'The difference in number of seconds =  12776' ||
    fail "unexpected output: $out"
