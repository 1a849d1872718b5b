#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/wine.sh, with stand-ins for Wine and its server that keep the server's state in a file:
# the command runs with the prefix given, a server running for it that no one else started, and
# once it has ended, passed or failed, no server runs any more (one left running hangs the
# next step of CI), and its exit status is wine.sh's.
# Usage: wine.sh SOURCE_DIR
# shellcheck source=../support/test.sh disable=SC2016 # the stand-ins' texts, as they are
. "$(dirname "$0")/../support/test.sh"
source=$1
export SCRATCH="$scratch"
standIns
cat > "$bin/wineserver" << 'EOF2'
#!/bin/sh
case $1 in
-k) rm -f "$SCRATCH/server" ;;
-p) echo "$WINEPREFIX" > "$SCRATCH/server" ;;
esac
EOF2
printf '#!/bin/sh\ntest "$(cat "$SCRATCH/server")" = "$WINEPREFIX"\n' > "$bin/wine"
chmod +x "$bin"/*
mkdir "$scratch/prefix"
for status in 0 3; do
    # A server of another run's is not this run's to keep.
    echo elsewhere > "$scratch/server"
    got=0
    sh "$source/tools/wine.sh" "$bin/wine" "$scratch/prefix" sh -c \
        "\"$bin/wine\" &&
            test \"\$WINEPREFIX\" = \"$scratch/prefix\" && exit $status; exit 9" ||
        got=$?
    test "$got" = "$status" || fail "a command ending with $status: wine.sh ended with $got"
    test ! -e "$scratch/server" ||
        fail "a command ending with $status: the server was left running"
done
