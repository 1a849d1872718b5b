#!/bin/sh
# SPDX-License-Identifier: MIT
# The one reader of architectures.txt (or of the table ARCHITECTURES names): the columns named,
# of every row or of ARCH's alone, a row a line.
# Usage: architectures.sh [--of ARCH] COLUMN...
set -eu
of=
test "$1" != --of || { of=$2 && shift 2; }
table=${ARCHITECTURES:-$(dirname "$0")/architectures.txt}
LC_ALL=C awk -v of="$of" -v wanted="$*" -v table="$table" '
    function fail(what) { print table ": no " what > "/dev/stderr"; failed = 1; exit 1 }
    /^#/ || NF == 0 { next }
    !n { for (i = 1; i <= NF; i++) column[$i] = i
         n = split(wanted, asked)
         for (i = 1; i <= n; i++) if (!(asked[i] in column)) fail("column " asked[i])
         next }
    of == "" || $1 == of { found = 1; row = $column[asked[1]]
                           for (i = 2; i <= n; i++) row = row " " $column[asked[i]]
                           print row }
    END { if (!failed && of != "" && !found) fail("architecture " of); exit failed }' "$table"
