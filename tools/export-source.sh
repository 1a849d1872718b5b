#!/bin/bash
# SPDX-License-Identifier: MIT
# Writes the source tree as it stands (tools/source-files.sh): the upstream tarball, what a
# FetchContent user fetches, OUT/clockdrift_<version>.orig.tar.xz, without debian/, and
# debian/ as OUT/debian.tar, for build-packages.sh. The same upstream tree gives the same bytes
# whatever the packaging: names sorted, owners and modes fixed, every time the release's own.
# Usage: export-source.sh OUT
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
upstream=$(sed -n 's/^project(clockdrift VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
day=$(sed -n 's/^set(CLOCKDRIFT_DATE \([0-9-]*\) .*/\1/p' "$source/CMakeLists.txt")
if [ -z "$upstream" ] || [ -z "$day" ]; then
    echo "export-source.sh: no version or date in $source/CMakeLists.txt" >&2
    exit 1
fi
epoch=$(date -u -d "$day" +%s)

# A tar archive, under FOLDER, of the files named on standard input.
archive() { # FOLDER
    LC_ALL=C sort -z | tar --create --format=gnu --sort=name --transform "s,^,$1/," \
        --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode=u+rw,go=rX --no-recursion \
        --null --files-from=-
}
out=$(mkdir -p "$1" && cd "$1" && pwd)
tarball=$out/clockdrift_$upstream.orig.tar.xz
(cd "$source" && bash tools/source-files.sh -z | grep -zv '^debian/' |
    archive "clockdrift-$upstream") | xz -6 -T1 > "$tarball.new"
mv -f "$tarball.new" "$tarball"
(cd "$source" && bash tools/source-files.sh -z | grep -z '^debian/' | sed -z 's,^debian/,,' |
    (cd debian && archive debian)) > "$out/debian.tar"
echo "$tarball and $out/debian.tar"
