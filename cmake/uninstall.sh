#!/bin/sh
# SPDX-License-Identifier: MIT
# Removes the files listed in FILE (one path a line, as make install recorded them), then each
# FOLDER of the project's own (a path below ROOT, the prefix as installed, DESTDIR included)
# and the folders inside it, once they are empty. Nothing else is the project's: shared
# folders such as bin or share/man/man1 stay, whatever the folders above ROOT are called.
# Usage: uninstall.sh FILE ROOT FOLDER...
set -eu
list=$1 root=$2
shift 2

while IFS= read -r file || [ -n "$file" ]; do
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file"
        echo "removed $file"
    fi
done < "$list"

for own in "$@"; do
    [ -d "$root/$own" ] || continue
    find "$root/$own" -depth -type d | while IFS= read -r dir; do
        if rmdir -- "$dir" 2> /dev/null; then
            echo "removed $dir/"
        fi
    done
done
