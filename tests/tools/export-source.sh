#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/export-source.sh on a copy of the tree that is not a git checkout, as Debian unpacks it:
# the upstream archive holds the tree's files but debian/, and nothing of a build folder inside
# it under any name; a new Debian revision leaves it byte for byte
# as it was, and a change upstream does not.
# Usage: export-source.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
command -v xz > /dev/null || skip "xz is not here to write the tarball (Debian: xz-utils)"
tree=$scratch/tree
mkdir "$tree"
bash "$source/tools/source-files.sh" -z | (cd "$source" && xargs -0 cp --parents -t "$tree")
mkdir -p "$tree/obj-x86_64-linux-gnu/tests"
touch "$tree/obj-x86_64-linux-gnu/CMakeCache.txt" "$tree/obj-x86_64-linux-gnu/tests/written"

exported() { # NAME: the upstream tarball as it stands, and its file list
    bash "$tree/tools/export-source.sh" "$scratch/$1" > /dev/null
    mv "$scratch/$1"/*.orig.tar.xz "$scratch/$1.tar.xz"
    tar -tf "$scratch/$1.tar.xz" | sed 's|^[^/]*/||' | grep -v '/$' | LC_ALL=C sort \
        > "$scratch/$1.list"
}
exported first
(cd "$source" && bash tools/source-files.sh) | grep -v '^debian/' | LC_ALL=C sort > "$scratch/files"
cmp -s "$scratch/files" "$scratch/first.list" ||
    fail "the upstream archive differs from the tree: $(diff "$scratch/files" "$scratch/first.list")"
# A new Debian revision, dated today.
{
    printf 'clockdrift (%s-2) unstable; urgency=medium\n\n  * A new revision.\n\n' \
        "$(sed -n 's/^project(clockdrift VERSION \([0-9.]*\) .*/\1/p' "$tree/CMakeLists.txt")"
    printf ' -- A Maintainer <m@example.invalid>  %s\n\n' "$(date -R)"
    cat "$source/debian/changelog"
} > "$tree/debian/changelog"
touch "$tree/debian/control"
exported revised
cmp -s "$scratch/first.tar.xz" "$scratch/revised.tar.xz" ||
    fail "a new Debian revision changed the upstream archive"

echo "// a change" >> "$tree/clock/main.cpp"
exported changed
! cmp -s "$scratch/first.tar.xz" "$scratch/changed.tar.xz" ||
    fail "a change to clock/main.cpp left the upstream archive as it was"
