#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/architectures.sh, the one reader of the table of architectures, on a table of the
# test's own: columns by their names in the first row, in the order asked for, of every row or
# of one; a row or a column that is not there refused, naming it.
# Usage: architectures.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
read=$1/tools/architectures.sh
printf '# a comment\n\nname  b  c\n\nx     1  2\n# y 9 9\ny     3  4\n' > "$scratch/table"
export ARCHITECTURES="$scratch/table"
for asked in "name/x|y" "c name/2 x|4 y" "--of y c b/4 3" "--of x name/x"; do
    # shellcheck disable=SC2086 # one word an argument
    got=$(sh "$read" ${asked%/*} | paste -sd'|')
    test "$got" = "${asked#*/}" || fail "architectures.sh ${asked%/*} gave [$got]"
done
for asked in "--of z name/no architecture z" "d/no column d" "--of x d/no column d"; do
    # shellcheck disable=SC2086
    if sh "$read" ${asked%/*} > "$scratch/said" 2>&1; then
        fail "architectures.sh ${asked%/*} succeeded"
    fi
    test "$(cat "$scratch/said")" = "$scratch/table: ${asked#*/}" ||
        fail "architectures.sh ${asked%/*} said: $(cat "$scratch/said")"
done
