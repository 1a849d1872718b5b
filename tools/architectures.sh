#!/bin/sh
# SPDX-License-Identifier: MIT
# The one reader of architectures.txt (or of the table ARCHITECTURES names): the columns named,
# in that order, of every row or of ARCH's alone (failing without one), a row a line.
# Usage: architectures.sh [--of ARCH] COLUMN...
set -eu
of=
if [ "$1" = --of ]; then
    of=$2
    shift 2
fi
table=${ARCHITECTURES:-$(dirname "$0")/architectures.txt}
LC_ALL=C awk -v of="$of" -v wanted="$*" -v table="$table" '
    function fail(what) { print table ": no " what > "/dev/stderr"; failed = 1; exit 1 }
    /^#/ || NF == 0 { next }
    !count { for (i = 1; i <= NF; i++) column[$i] = i
             count = split(wanted, asked)
             for (i = 1; i <= count; i++) if (!(asked[i] in column)) fail("column " asked[i])
             next }
    of == "" || $1 == of { found = 1
                           for (i = 1; i <= count; i++) printf "%s%s", $column[asked[i]],
                                                               i < count ? " " : "\n" }
    END { if (!failed && of != "" && !found) fail("architecture " of); exit failed }
' "$table"
