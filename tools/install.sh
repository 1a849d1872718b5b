#!/bin/sh
# SPDX-License-Identifier: MIT
# make install and uninstall, building nothing and leaving nothing in the build, refused in a
# line that says what to do (--check prints it, for make to stop with). Uninstalling removes
# the files a scratch install holds, then the project's own folders once empty, from the first
# named clockdrift below the prefix down; it fails when none of the files was there.
# Usage: install.sh [--check] install|uninstall BUILD [DESTDIR [PREFIX_ASKED]]
set -eu
export LC_ALL=C
check=
test "$1" != --check || { check=yes && shift; }
verb=$1 build=$2 dest=${3:-} asked=${4:-} cmake=${CMAKE:-cmake}
said() {
    test -z "$check" || { echo "make $verb: $*" && exit 0; }
    echo "make $verb: $*" >&2 && exit 1
}
test -f "$build/cmake_install.cmake" || said "nothing is built in $build: run make first"
prefix=$("$cmake" -N -L "$build" | sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p')
test -z "$asked" || test "$asked" = "$prefix" || said "$build is configured for PREFIX=$prefix:" \
    "run make PREFIX=$asked first (not as root), then make $verb again"
root=$dest$prefix there=$dest$prefix
while [ ! -e "$there" ]; do there=$(dirname "$there"); done
test -w "$there" || said "$(id -un) cannot write to $there: sudo make $verb, or make" \
    "PREFIX=\$HOME/.local first for a prefix of your own"
test -z "$check" || exit 0
trap 'rm -f "$build/install_manifest.txt"' EXIT
test "$verb" = uninstall || { DESTDIR=$dest "$cmake" --install "$build" && exit; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$build/install_manifest.txt"' EXIT
DESTDIR=$scratch/tree "$cmake" --install "$build" > /dev/null
(cd "$scratch/tree$prefix" && find . ! -type d) | sed 's|^\./||' | sort > "$scratch/files"
removed=0
while IFS= read -r file; do
    if [ -e "$root/$file" ] || [ -L "$root/$file" ]; then
        rm -f -- "$root/$file"
        echo "removed $root/$file"
        removed=$((removed + 1))
    fi
done < "$scratch/files"
[ "$removed" -gt 0 ] || said "none of the files the build in $build installs is in $root:" \
    "nothing to remove"
# The folders below the prefix from the first named clockdrift down, deepest first.
while IFS= read -r file; do
    dir=${file%/*}
    while [ "$dir" != "$file" ]; do
        case /$dir/ in */clockdrift/*) echo "$dir" ;; esac
        file=$dir dir=${dir%/*}
    done
done < "$scratch/files" | sort -u -r | while IFS= read -r dir; do
    ! rmdir -- "$root/$dir" 2> /dev/null || echo "removed $root/$dir/"
done
