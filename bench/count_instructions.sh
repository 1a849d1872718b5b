#!/bin/sh
# SPDX-License-Identifier: MIT
# The instructions one whole run executes, counted by valgrind's callgrind (which counts the
# same on a busy machine as on an idle one), for each program against its floor: a minimal C
# program that writes the same bytes. The entry is piped in, the output goes to /dev/null.
# Usage: count_instructions.sh [-e ENTRY] PROGRAM FLOOR [PROGRAM FLOOR ...]
set -eu
entry=1
if [ "${1:-}" = -e ]; then
    entry=$2
    shift 2
fi
command -v valgrind > /dev/null ||
    { echo "counting instructions needs valgrind (Debian: valgrind)" >&2; exit 1; }
if [ $# -lt 2 ] || [ $(($# % 2)) != 0 ]; then
    echo "usage: $0 [-e ENTRY] PROGRAM FLOOR ..." >&2
    exit 2
fi

# The count callgrind reports for COMMAND ..., its standard input the entry.
count() {
    printf '%s\n' "$entry" | valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
        2>&1 > /dev/null | sed -n 's/.*Collected : *//p'
}

printf '\nInstructions of one whole run, entry "%s" piped in (valgrind --tool=callgrind)\n\n' "$entry"
printf '%-20s %12s %12s %8s\n' program instructions floor ratio
while [ $# -ge 2 ]; do
    program=$1 floor=$2
    shift 2
    # Every byte, the closing line ends too (which $(...) alone would drop).
    bytes=$(printf '%s\n' "$entry" | "$program"; printf x)
    own=$(count "$program")
    least=$(count "$floor" "${bytes%x}")
    if [ -z "$own" ] || [ -z "$least" ]; then
        echo "callgrind counted nothing for $program" >&2
        exit 1
    fi
    awk -v p="${program##*/}" -v a="$own" -v b="$least" \
        'BEGIN { printf "%-20s %12d %12d %7.3fx\n", p, a, b, a / b }'
done
