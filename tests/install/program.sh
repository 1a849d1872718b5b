#!/bin/sh
# SPDX-License-Identifier: MIT
# The staged program runs.
# Usage: program.sh BUILD_DIR STAGE_DIR SOURCE_DIR
. "$(dirname "$0")/common.sh"

# No controlling terminal, so no keypress wait.
out=$(printf '1\n' | setsid -w $RUN "$stage/bin/clockdrift")
printf '%s\n' "$out" | grep -qx 'The difference in number of seconds =  12776' ||
    fail "unexpected output: $out"
