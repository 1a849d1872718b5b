#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/export-source.sh on copies of the tree made under umask 077 (files 600): the source
# tarball holds the tree's files but debian/, every one 644 or 755, timed at midnight UTC of the
# release's day, the same bytes whatever the exporter's time zone; in a copy that is no git
# checkout, nothing of a build folder inside it under any name, nor a tarball written before,
# nor itself; in a git checkout, what git tracks alone; a new Debian revision leaves it byte
# for byte as it was, and a change upstream does not.
# Usage: export-source.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
command -v xz > /dev/null || skip "xz is not here to write the tarball (Debian: xz-utils)"
# shellcheck disable=SC2046 # the version and the day, a word each
set -- $(cmake -P "$source/cmake/version.cmake")
version=$1 day=$2
# A copy of the tree as it stands, its modes those umask 077 gives, writable whatever the
# tree's.
copy() { # FOLDER
    mkdir "$1"
    (cd "$source" && bash tools/source-files.sh -z | tar --null -T - -cf -) |
        (umask 077 && cd "$1" && tar -xf - --no-same-permissions)
}
exported() { # TREE NAME [TZ]: the tarball, and the list of its files
    TZ=${3:-UTC} bash "$1/tools/export-source.sh" "$1/build-package" > /dev/null
    cp "$1/build-package/clockdrift_$version.orig.tar.xz" "$scratch/$2.tar.xz"
    tar -tf "$scratch/$2.tar.xz" | sed 's|^[^/]*/||' | sort > "$scratch/$2.list"
}
(cd "$source" && bash tools/source-files.sh) | grep -v '^debian/' | sort > "$scratch/files"

tree=$scratch/tree
copy "$tree"
mkdir -p "$tree/obj-x86_64-linux-gnu/tests" "$tree/build-package/debian/tmp" "$tree/fuzz/findings"
touch "$tree/obj-x86_64-linux-gnu/CMakeCache.txt" "$tree/obj-x86_64-linux-gnu/tests/written" \
    "$tree/build-package/debian/tmp/built" "$tree/fuzz/findings/crash-1"
exported "$tree" first WEST+12
exported "$tree" again UTC-14
cmp -s "$scratch/files" "$scratch/again.list" ||
    fail "the tarball differs from the tree: $(diff "$scratch/files" "$scratch/again.list")"
cmp -s "$scratch/first.tar.xz" "$scratch/again.tar.xz" ||
    fail "exported 26 hours apart in time zones, the tarballs differ"
modes=$(tar -tvf "$scratch/first.tar.xz" | awk '{ print $1 }' | sort -u | xargs)
test "$modes" = "-rw-r--r-- -rwxr-xr-x" || fail "the tarball's modes: $modes"
times=$(TZ=UTC tar -tvf "$scratch/first.tar.xz" --full-time | awk '{ print $4, $5 }' | sort -u)
test "$times" = "$day 00:00:00" || fail "the tarball's times: $times"

later=
if [ ! -d "$source/debian" ]; then
    later="the Debian revision's (no debian/ in $source)"
else
    # A new Debian revision, dated today.
    {
        printf 'clockdrift (%s-2) unstable; urgency=medium\n\n  * A new revision.\n\n' "$version"
        printf ' -- A Maintainer <m@example.invalid>  %s\n\n' "$(date -R)"
        cat "$source/debian/changelog"
    } > "$tree/debian/changelog"
    touch "$tree/debian/control"
    exported "$tree" revised
    cmp -s "$scratch/first.tar.xz" "$scratch/revised.tar.xz" ||
        fail "a new Debian revision changed the tarball"
fi
echo "// a change" >> "$tree/clock/main.cpp"
exported "$tree" changed
! cmp -s "$scratch/first.tar.xz" "$scratch/changed.tar.xz" ||
    fail "a change to clock/main.cpp left the tarball as it was"

# A git checkout: what git tracks, and nothing else.
if command -v git > /dev/null; then
    clone=$scratch/clone
    copy "$clone"
    (cd "$clone" && git init -q && git add -A &&
        git -c user.name=t -c user.email=t@example.invalid commit -qm t)
    touch "$clone/stray"
    exported "$clone" tracked
    cmp -s "$scratch/files" "$scratch/tracked.list" ||
        fail "in a checkout: $(diff "$scratch/files" "$scratch/tracked.list")"
else
    later="${later:+$later and }the git checkout's (no git here)"
fi
test -z "$later" || skip "all passed but $later"
