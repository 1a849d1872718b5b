#!/bin/sh
# SPDX-License-Identifier: MIT
# The one reader of architectures.txt: the columns named, in that order, of every row, or of
# ARCH's row alone (failing when it has none), a row a line.
# Usage: architectures.sh [--of ARCH] COLUMN...
set -eu
of=
if [ "$1" = --of ]; then
    of=$2
    shift 2
fi
table=$(dirname "$0")/architectures.txt
awk -v of="$of" -v wanted="$*" -v table="$table" '
    /^#/ || NF == 0 { next }
    !named {
        for (i = 1; i <= NF; i++) column[$i] = i
        count = split(wanted, asked)
        for (i = 1; i <= count; i++)
            if (!(asked[i] in column)) { print table ": no column " asked[i] > "/dev/stderr"; exit 2 }
        named = 1
        next
    }
    of == "" || $1 == of {
        found = 1
        for (i = 1; i <= count; i++) printf "%s%s", $column[asked[i]], i < count ? " " : "\n"
    }
    END { if (named && of != "" && !found) { print table ": no architecture " of > "/dev/stderr"; exit 1 } }
' "$table"
