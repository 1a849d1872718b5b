#!/bin/sh
# SPDX-License-Identifier: MIT
# make install and make uninstall: copies what BUILD built to the prefix it was configured
# for, inside DESTDIR if given, or removes from there every file it installs. Nothing is built
# or configured, and the record cmake --install writes into the build is removed, so that as
# root nothing is left in a user's build. Either all is done or nothing: the build is first
# installed into a scratch folder, which also lists its files, and a build that cannot be
# installed whole (make run builds the program alone) is refused in one line saying what to
# do; so is a PREFIX other than the build's (ASKED, when make was given one), since the
# library's folder was chosen for the build's.
# Uninstalling removes the files, then the folders of the project's own once empty: those from
# the first one named clockdrift below the prefix down (include/clockdrift, lib/cmake/clockdrift).
# Nothing else is the project's: shared folders such as bin or share/man/man1 stay, whatever
# the folders above the prefix are called. It fails when none of the files was there.
# With --check it only prints that line, when there is one, for make to stop with.
# Usage: install.sh [--check] install|uninstall BUILD [DESTDIR [ASKED]]
set -eu
check=
if [ "$1" = --check ]; then
    check=yes
    shift
fi
verb=$1 build=$2 dest=${3:-} asked=${4:-}
cmake=${CMAKE:-cmake}
said() {
    if [ -n "$check" ]; then
        printf 'make %s: %s\n' "$verb" "$*"
        exit 0
    fi
    printf 'make %s: %s\n' "$verb" "$*" >&2
    exit 1
}
test -f "$build/cmake_install.cmake" || said "nothing is built in $build: run make first"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
test -z "$asked" || test "$asked" = "$prefix" ||
    said "$build is configured for PREFIX=$prefix: run make PREFIX=$asked first (not as" \
        "root), then make $verb again"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-install.XXXXXX")
trap 'rm -rf "$scratch"; rm -f "$build/install_manifest.txt"' EXIT
DESTDIR=$scratch/tree "$cmake" --install "$build" > "$scratch/log" 2>&1 ||
    said "$build is not wholly built (make run builds the program alone): run make first" \
        "(not as root), then make $verb again"
test -z "$check" || exit 0
if [ "$verb" = install ]; then
    DESTDIR=$dest "$cmake" --install "$build"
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
