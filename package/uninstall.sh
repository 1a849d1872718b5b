#!/bin/sh
# SPDX-License-Identifier: MIT
# Removes the files listed in FILE (one path a line, as make install recorded them), then the
# folders only this project creates (include/clockdrift, lib/cmake/clockdrift and those
# inside them) once they are empty. Shared folders such as bin or share/man/man1 stay.
# Usage: uninstall.sh FILE
set -eu
list=$1

while IFS= read -r file || [ -n "$file" ]; do
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file"
        echo "removed $file"
    fi
done < "$list"

while IFS= read -r file || [ -n "$file" ]; do
    dir=$(dirname -- "$file")
    while :; do
        case $dir in
        */clockdrift | */clockdrift/*) ;;
        *) break ;;
        esac
        rmdir -- "$dir" 2> /dev/null || break
        echo "removed $dir/"
        dir=$(dirname -- "$dir")
    done
done < "$list"
