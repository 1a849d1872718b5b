#!/bin/sh
# SPDX-License-Identifier: MIT
# The program calls nothing of the C++ runtime, and does not make the loader load it; nor
# does the program on MPFR that the build has beside it.
# Usage: runtime.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

for program in "$stage/bin/clockdrift" "$build/clock/clockdrift_mpfr"; do
    test -f "$program" || continue
    needed=$("${READELF:-readelf}" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    test -n "$needed" || fail "readelf found no NEEDED entries in $program"
    for library in $needed; do
        case $library in
        libstdc++* | libgcc_s*) fail "$program needs $library (all: $(echo "$needed" | xargs))" ;;
        esac
    done
done
