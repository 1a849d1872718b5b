#!/bin/sh
# SPDX-License-Identifier: MIT
# Removes from below the build's prefix (inside DESTDIR, if given) every file the build
# installs, as an install of it into a scratch folder lists them, then the folders of the
# project's own there once empty: those from the first one named clockdrift below the prefix
# down (include/clockdrift, lib/cmake/clockdrift). Nothing else is the project's: shared
# folders such as bin or share/man/man1 stay, whatever the folders above the prefix are
# called. Fails when none of the files was there.
# Usage: uninstall.sh BUILD [DESTDIR]
set -eu
build=$1 dest=${2:-}
cmake=${CMAKE:-cmake}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-uninstall.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
DESTDIR=$scratch/tree "$cmake" --install "$build" > /dev/null
rm -f "$build/install_manifest.txt"
(cd "$scratch/tree$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort > "$scratch/files"

removed=0
while IFS= read -r file; do
    if [ -e "$dest$prefix/$file" ] || [ -L "$dest$prefix/$file" ]; then
        rm -f -- "$dest$prefix/$file"
        echo "removed $dest$prefix/$file"
        removed=$((removed + 1))
    fi
done < "$scratch/files"
[ "$removed" -gt 0 ] || { echo "nothing $build installs is in $dest$prefix" >&2; exit 1; }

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
