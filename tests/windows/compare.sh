#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the Linux and the Windows program (under Wine) on the same entries, piped, and compares
# what they write: the same bytes once the Windows CR LF line ends are made LF, and CR LF on
# every Windows line. Run it under tools/wine.sh, which keeps one Wine server for all the runs.
# Usage: compare.sh LINUX_EXE WINDOWS_EXE WINE
set -u
linux=$1 windows=$2 wine=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runWindows() {
    printf '%b' "$1" | "$wine" "$windows" > "$work/windows.raw" 2> "$work/wine.err"
    if [ ! -s "$work/windows.raw" ]; then
        printf "no output from Wine for entry '%s':\n" "$1"
        head -5 "$work/wine.err"
    fi
}

failed=0 count=0
check() { # entry text, as given to printf %b
    count=$((count + 1))
    printf '%b' "$1" | setsid -w "$linux" > "$work/linux" 2>&1
    runWindows "$1"
    sed 's/\r$//' "$work/windows.raw" > "$work/windows"
    lines=$(grep -c '' "$work/windows.raw")
    crlf=$(grep -c "$(printf '\r')\$" "$work/windows.raw")
    if ! cmp -s "$work/linux" "$work/windows"; then
        printf "differ for entry '%s':\n" "$1"
        diff "$work/linux" "$work/windows" | head -10
        failed=$((failed + 1))
    elif [ "$crlf" -ne "$lines" ]; then
        printf "line ends for entry '%s': %s of %s lines end in CR LF\n" "$1" "$crlf" "$lines"
        failed=$((failed + 1))
    fi
}

# The report table, then odd entries: syntax, junk, overflow, underflow, no number.
for e in 1 0.5 2 100 1000 1e6 1e-3 2e301 1000.5 1.4e304 1.41e304 1e306 1e310 1e4000 \
    0 -0 -5 0e-99999 abc inf nan 1e 1e+ .5 5. 1.e2 12abc 0x10 1,5 +-3 - . e5 \
    1e5000 -1e5000 1e-5000 -1e-5000 4e-4951 1e99999999999999999999 \
    3.14159265358979323846264338327950288; do
    check "$e\n"
done
check ''
check '\n\n   \t 7\n'
check '7'
check '1\r\n'

# A file on standard input is left just past the entry for whoever reads it next, whatever its
# line ends, however long the file or the entry, and wherever the reading began; a Ctrl-Z in it
# is a byte like any other.
leftForNext() { # DESCRIPTION [BEFORE]: the file is $work/file; BEFORE reads from it first
    count=$((count + 1))
    { eval "${2:-:}"; setsid -w "$linux" > /dev/null 2>&1; cat; } < "$work/file" \
        > "$work/linux.next"
    { eval "${2:-:}"; "$wine" "$windows" > /dev/null 2> "$work/wine.err"; cat; } \
        < "$work/file" > "$work/windows.next"
    if ! cmp -s "$work/linux.next" "$work/windows.next"; then
        printf "left for the next reader of %s: Linux %.200s, Windows %.200s\n" "$1" \
            "$(od -An -c "$work/linux.next" | tr -s ' ')" \
            "$(od -An -c "$work/windows.next" | tr -s ' ')"
        failed=$((failed + 1))
    fi
}
leftOf() { # FILE_CONTENT, as given to printf %b
    printf '%b' "$1" > "$work/file"
    leftForNext "'$1'"
}
leftOf '5 a\nb\nc\n'
leftOf '5 a\r\nb\r\nc\r\n'
leftOf '\r\n\r\n  7 days\r\nmore\r\n'
leftOf '5\032 after a Ctrl-Z\r\n'
# Past the first block the offset still counts back from where the reading stopped.
zeros() { head -c "$1" /dev/zero | tr '\0' "$2"; }
{ printf '12abc\r\n'; zeros 100000 x; } > "$work/file"
leftForNext "a file longer than a block"
{ printf 15; zeros 70000 0; printf 'e-70000 left\r\n'; } > "$work/file"
leftForNext "an entry longer than a block"
printf 'skip\r\n12abc\r\nmore\r\n' > "$work/file"
leftForNext "a file read into before" "read -r skip"

echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
