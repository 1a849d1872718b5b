#!/bin/bash
# SPDX-License-Identifier: MIT
# Writes the source tarball, OUT/clockdrift_<version>.orig.tar.xz: the tree's files as it
# stands (tools/source-files.sh) but debian/, in clockdrift-<version>/: what make dist gives, a
# FetchContent user fetches and the Debian package is built from; and debian/ as
# OUT/debian.tar, for build-packages.sh. The same files give the same bytes whatever the
# packaging, the checkout's umask or the exporter's time zone: names sorted, owners 0, modes
# 644 or 755, every time midnight UTC of the release's day (cmake/version.cmake).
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
if grep -qz '^debian/' "$files"; then
    (cd "$source/debian" && grep -z '^debian/' "$files" | sed -z 's,^debian/,,' | archive debian) \
        > "$out/debian.tar"
    echo "$tarball and $out/debian.tar"
else
    echo "$tarball"
fi
