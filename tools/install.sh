#!/bin/sh
# SPDX-License-Identifier: MIT
# make install and uninstall: copies what BUILD built to its prefix (in DESTDIR, if given), or
# removes every file it installs from there, building nothing and leaving nothing in the build.
# All or nothing: the build is first installed into a scratch folder (which lists its files),
# and one that cannot be wholly (after make run) is refused in a line saying what to do, as is
# a PREFIX (ASKED) not the build's; --check only prints that line, for make to stop with.
# Uninstalling removes the project's own folders once empty, from the first named clockdrift
# below the prefix down; shared ones stay. It fails when none of the files was there.
# Usage: install.sh [--check] install|uninstall BUILD [DESTDIR [ASKED]]
set -eu
check=
test "$1" != --check || { check=yes && shift; }
verb=$1 build=$2 dest=${3:-} asked=${4:-}
said() {
    test -z "$check" || { echo "make $verb: $*" && exit 0; }
    echo "make $verb: $*" >&2
    exit 1
}
test -f "$build/cmake_install.cmake" || said "nothing is built in $build: run make first"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
test -z "$asked" || test "$asked" = "$prefix" ||
    said "$build is configured for PREFIX=$prefix: run make PREFIX=$asked first (not as" \
        "root), then make $verb again"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-install.XXXXXX")
trap 'rm -rf "$scratch"; rm -f "$build/install_manifest.txt"' EXIT
DESTDIR=$scratch/tree "${CMAKE:-cmake}" --install "$build" > "$scratch/log" 2>&1 ||
    said "$build is not wholly built (make run builds the program alone): run make first" \
        "(not as root), then make $verb again"
test -z "$check" || exit 0
if [ "$verb" = install ]; then
    DESTDIR=$dest "${CMAKE:-cmake}" --install "$build"
    exit
fi

(cd "$scratch/tree$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort > "$scratch/files"
removed=0
while IFS= read -r file; do
    if [ -e "$dest$prefix/$file" ] || [ -L "$dest$prefix/$file" ]; then
        rm -f -- "$dest$prefix/$file"
        echo "removed $dest$prefix/$file"
        removed=$((removed + 1))
    fi
done < "$scratch/files"
[ "$removed" -gt 0 ] || said "nothing $build installs is in $dest$prefix"
# The folders below the prefix from the first named clockdrift down, deepest first.
while IFS= read -r file; do
    dir=${file%/*}
    while [ "$dir" != "$file" ] && [ -n "$dir" ]; do
        case /$dir/ in
        */clockdrift/*) echo "$dir" ;;
        esac
        file=$dir
        dir=${dir%/*}
    done
done < "$scratch/files" | sort -u -r | while IFS= read -r dir; do
    if rmdir -- "$dest$prefix/$dir" 2> /dev/null; then
        echo "removed $dest$prefix/$dir/"
    fi
done
