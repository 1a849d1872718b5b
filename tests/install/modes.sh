#!/bin/sh
# SPDX-License-Identifier: MIT
# Installed under a umask of 077, by make install and by cmake --install, everything is
# everyone's to read: folders 755, files 644, the program 755; a folder that was there keeps
# its mode, and make uninstall leaves the shared folders as the install left them.
# Usage: modes.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# Under umask 077 from the start: whatever umask the suite runs under (a login's 002, say), the
# folders the install makes are its own doing. Those that were there are as a system has them,
# and one is someone else's, as Debian's /usr/local/share is (2775, group staff).
umask 077
mkdir -p "$scratch/make$configured/share"
(cd "$scratch/make" && find . -type d -exec chmod 755 {} +)
chmod 2775 "$scratch/make$configured/share"
make -s -C "$source" install BUILD="$build" DESTDIR="$scratch/make" > /dev/null
DESTDIR=$scratch/cmake cmake --install "$build" > /dev/null
rm -f "$build/install_manifest.txt"

# Each path below the tree's root with its mode, one a line, sorted.
modes() { # ROOT
    (cd "$1" && find . -mindepth 1 -printf '%m %P\n') | LC_ALL=C sort -k 2
}
for how in make cmake; do
    wrong=$(modes "$scratch/$how" | while read -r mode path; do
        want=644
        test ! -d "$scratch/$how/$path" || want=755
        case $path in
        */bin/clockdrift) want=755 ;;
        "${configured#/}/share") test "$how" = cmake || want=2775 ;;
        esac
        test "$mode" = "$want" || echo "$mode $path"
    done)
    test -z "$wrong" || fail "installed by $how under umask 077: $wrong"
done
modes "$scratch/make" > "$scratch/before"
make -s -C "$source" uninstall BUILD="$build" DESTDIR="$scratch/make" > /dev/null
modes "$scratch/make" > "$scratch/after"
test -s "$scratch/after" || fail "make uninstall removed the shared folders"
changed=$(grep -vxF -f "$scratch/before" "$scratch/after" || true)
test -z "$changed" || fail "make uninstall changed the modes of what it left: $changed"
