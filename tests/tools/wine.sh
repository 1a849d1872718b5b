#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/wine.sh, with stand-ins for Wine and its server that write down each call: the command
# runs with a prefix of its own and one server started for it, which is stopped afterwards
# whether the command passed or failed (a server left running hangs the next step of CI), its
# exit status handed on.
# Usage: wine.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
mkdir "$scratch/wine"
for tool in wine wineserver; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$scratch" > "$scratch/wine/$tool"
    chmod +x "$scratch/wine/$tool"
done
for status in 0 3; do
    rm -f "$scratch/calls"
    got=0
    sh "$source/tools/wine.sh" "$scratch/wine/wine" "$scratch/prefix" sh -c \
        "echo \"command in \$WINEPREFIX\" >> $scratch/calls; exit $status" > /dev/null 2>&1 ||
        got=$?
    test "$got" = "$status" || fail "a command ending with $status: wine.sh ended with $got"
    calls=$(cat "$scratch/calls")
    test "$calls" = "wineserver -k
wineserver -p
wine wineboot --init
command in $scratch/prefix
wineserver -k" || fail "a command ending with $status, the calls: $calls"
done
