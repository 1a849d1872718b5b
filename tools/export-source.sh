#!/bin/bash
# SPDX-License-Identifier: MIT
# The source tarball, OUT/clockdrift_<version>.orig.tar.xz: the tree's files but debian/, which
# goes to OUT/debian.tar; the same bytes whatever the checkout's umask or the time zone.
# Usage: export-source.sh OUT
set -euo pipefail
export LC_ALL=C
source=$(cd "$(dirname "$0")/.." && pwd)
read -r version day < <(cmake -P "$source/cmake/version.cmake")
epoch=$(date -u -d "$day" +%s)
mkdir -p "$1"
out=$(cd "$1" && pwd)
files=$(mktemp)
trap 'rm -f "$files"' EXIT
bash "$source/tools/source-files.sh" -z > "$files"
# A tar archive, under FOLDER, of the files named on standard input.
archive() { # FOLDER
    sort -z | tar --create --format=gnu --sort=name --transform "s,^,$1/," --mtime="@$epoch" \
        --owner=0 --group=0 --numeric-owner --mode=u+rw,go=rX --no-recursion --null \
        --files-from=-
}
tarball=$out/clockdrift_$version.orig.tar.xz
(cd "$source" && grep -zv '^debian/' "$files" | archive "clockdrift-$version") | xz -6 -T1 \
    > "$tarball.new"
mv -f "$tarball.new" "$tarball"
! grep -qz '^debian/' "$files" || (cd "$source/debian" && grep -z '^debian/' "$files" |
    sed -z 's,^debian/,,' | archive debian) > "$out/debian.tar"
echo "$tarball"
