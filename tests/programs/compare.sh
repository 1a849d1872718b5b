#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs two builds of the program on the same entries, piped, and compares what they write byte
# for byte: the entries of tests/programs/corpus.txt, long ones made here, and seeded random
# numbers where the figures are (finite, at the edges of that range, and where rows turn inf);
# then what a file on standard input leaves its next reader, whatever its line ends, however
# long the file or the entry, and wherever the reading began. With --crlf OTHER ends its lines
# with CR LF, as on Windows: they are compared once made LF, and every line must end so.
# Usage: compare.sh [-b] [--crlf] REFERENCE OTHER [RUNNER ...]
# where RUNNER runs OTHER (an emulator, Wine), and with -b both.
set -u
export LC_ALL=C
both='' crlf=
while :; do
    case ${1:-} in
    -b) both=yes ;;
    --crlf) crlf=yes ;;
    *) break ;;
    esac
    shift
done
reference=$1 other=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0 count=0
# The reference as it runs, with or without the runner.
runReference() { # [RUNNER ...]
    if [ -n "$both" ]; then
        setsid -w "$@" "$reference"
    else
        setsid -w "$reference"
    fi
}
check() { # ENTRY_FILE [RUNNER ...]
    entry=$1
    shift
    count=$((count + 1))
    runReference "$@" < "$entry" > "$work/reference" 2>&1
    setsid -w "$@" "$other" < "$entry" > "$work/raw" 2>&1
    tr -d '\r' < "$work/raw" > "$work/other"
    if ! cmp -s "$work/reference" "$work/other"; then
        printf "differ for entry '%.60s':\n" "$(cat "$entry")"
        diff "$work/reference" "$work/other" | head -10
        failed=$((failed + 1))
    elif [ -n "$crlf" ] && [ "$(grep -c "$(printf '\r')\$" "$work/raw")" != \
        "$(grep -c '' "$work/raw")" ]; then
        printf "line ends for entry '%.60s': not all CR LF\n" "$(cat "$entry")"
        failed=$((failed + 1))
    elif [ -z "$crlf" ] && ! cmp -s "$work/raw" "$work/other"; then
        printf "a CR for entry '%.60s'\n" "$(cat "$entry")"
        failed=$((failed + 1))
    fi
}
runner() {
    check "$work/entry" "$@"
}

while IFS= read -r line; do
    printf '%b\n' "$line" > "$work/entry"
    runner "$@"
done < "$here/corpus.txt"
printf '' > "$work/entry"
runner "$@"
printf '7' > "$work/entry"
runner "$@"

# Long entries: a run of digits, a fraction far below 1, halfway cases with a 1 far beyond.
digits() { head -c "$1" /dev/zero | tr '\0' "$2"; }
{ digits 100000 7; echo; } > "$work/entry" && runner "$@"
{ printf '0.'; digits 100000 0; echo 1e100010; } > "$work/entry" && runner "$@"
{ printf '1'; digits 100000 0; echo e-100000; } > "$work/entry" && runner "$@"
{ printf '1.0000000000000000000542101086242752217003726400434970855712890625'; echo; } \
    > "$work/entry" && runner "$@"
{ printf '1.0000000000000000000542101086242752217003726400434970855712890625'; digits 50000 0
  echo 1; } > "$work/entry" && runner "$@"

# Seeded random entries of up to 25 significant digits, where the figures are: a third across
# the range where they are finite (1e-310 to 1e305), a third at its two edges, and a third
# close to the entries where a row turns inf (diffSeconds near 1.407e304, the flash clock near
# 4.93e305, sidereal time near 2.95e307).
awk 'function digits(n,   s, j) { for (j = 0; j < n; j++) s = s int(rand() * 10); return s }
BEGIN { srand(2026); split("1.407e304 4.93e305 2.95e307", turns, " ")
    for (i = 0; i < 300; i++) {
        s = digits(int(rand() * 25) + 1)
        if (i % 3 == 0) {
            printf "%s%s.%se%d\n", (rand() < 0.05 ? "-" : ""), substr(s, 1, 1), substr(s, 2),
                int(rand() * 616) - 310
        } else if (i % 3 == 1) {
            e = rand() < 0.5 ? -330 + int(rand() * 30) : 300 + int(rand() * 10)
            printf "%s.%se%d\n", substr(s, 1, 1), substr(s, 2), e
        } else {
            printf "%.*e\n", length(s) + 2, turns[int(i / 3) % 3 + 1] * (0.98 + rand() * 0.04)
        }
    } }' > "$work/random"
while IFS= read -r line; do
    echo "$line" > "$work/entry"
    runner "$@"
done < "$work/random"

# A file on standard input is left just past the entry for whoever reads it next; a Ctrl-Z in
# it is a byte like any other.
leftForNext() { # DESCRIPTION [BEFORE] [RUNNER ...]: the file is $work/file; BEFORE reads first
    description=$1 before=${2:-:}
    shift 2
    count=$((count + 1))
    { eval "$before"; runReference "$@" > /dev/null 2>&1; cat; } < "$work/file" \
        > "$work/reference.next"
    { eval "$before"; setsid -w "$@" "$other" > /dev/null 2>&1; cat; } < "$work/file" \
        > "$work/other.next"
    if ! cmp -s "$work/reference.next" "$work/other.next"; then
        printf "left for the next reader of %s: %.200s, and %.200s\n" "$description" \
            "$(od -An -c "$work/reference.next" | tr -s ' ')" \
            "$(od -An -c "$work/other.next" | tr -s ' ')"
        failed=$((failed + 1))
    fi
}
for content in '5 a\nb\nc\n' '5 a\r\nb\r\nc\r\n' '\r\n\r\n  7 days\r\nmore\r\n' \
    '5\032 after a Ctrl-Z\r\n'; do
    printf '%b' "$content" > "$work/file"
    leftForNext "'$content'" "" "$@"
done
# Past the first block the offset still counts back from where the reading stopped.
{ printf '12abc\r\n'; digits 100000 x; } > "$work/file"
leftForNext "a file longer than a block" "" "$@"
{ printf 15; digits 70000 0; printf 'e-70000 left\r\n'; } > "$work/file"
leftForNext "an entry longer than a block" "" "$@"
printf 'skip\r\n12abc\r\nmore\r\n' > "$work/file"
leftForNext "a file read into before" "read -r skip" "$@"

echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
