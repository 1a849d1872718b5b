#!/bin/bash
# SPDX-License-Identifier: MIT
# Writes the source tree as it stands, uncommitted changes included, for build-source.sh: the
# upstream tarball OUT/clockdrift_<version>.orig.tar.xz without debian/, and the packaging,
# debian/, as OUT/debian.tar. In a git checkout that is the tracked files and the new ones not
# ignored; elsewhere (a tarball export) every file but the builds. The same tree gives the
# same bytes: names sorted, times from debian/changelog, owners and modes fixed.
# Usage: export-source.sh OUT
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
cd "$source"
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
epoch=$(dpkg-parsechangelog -STimestamp)

files() {
    if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
        # Files deleted in the tree are still listed as tracked: only those there are.
        git ls-files -z --cached --others --exclude-standard --deduplicate |
            while IFS= read -r -d '' file; do
                if [ -e "$file" ] || [ -L "$file" ]; then
                    printf '%s\0' "$file"
                fi
            done
    else
        find . \( -path ./.git -o -path './build*' -o -path ./fuzz/findings \) -prune -o \
            \( -type f -o -type l \) -printf '%P\0'
    fi
}

# A tar archive of the files named on standard input under a folder of the given name.
archive() {
    LC_ALL=C sort -z |
        tar --create --format=gnu --sort=name --transform "s,^,$1/," --mtime="@$epoch" \
            --owner=0 --group=0 --numeric-owner --mode=u+rw,go=rX --no-recursion --null \
            --files-from=-
}

tarball=$out/clockdrift_$upstream.orig.tar.xz
files | grep -zv '^debian/' | archive "clockdrift-$upstream" | xz -6 -T1 > "$tarball.new"
mv -f "$tarball.new" "$tarball"
files | grep -z '^debian/' | sed -z 's,^debian/,,' | (cd debian && archive debian) > "$out/debian.tar"
echo "$tarball and $out/debian.tar"
