#!/bin/bash
# SPDX-License-Identifier: MIT
# The files of the source tree as it stands, uncommitted changes included, one a line (with -z,
# each ended by a null byte), relative to the tree's top: in a git checkout of its own the
# tracked files that are there and the new ones not ignored; elsewhere (an unpacked tarball, as
# Debian builds from, maybe in an ignored folder of a checkout) every file. Never anything in a
# build folder, one that holds a CMakeCache.txt, wherever it lies and whatever its name (Debian's
# obj-<triplet>): none is entered, so tests writing into one change nothing here.
# Usage: source-files.sh [-z]
set -euo pipefail
end='\n'
test "${1:-}" != -z || end='\0'
cd "$(dirname "$0")/.."
# One walk that never enters a build folder: each build folder ("b FOLDER/"), then every file
# elsewhere ("f FILE").
declare -a builds=() files=()
while IFS= read -r -d '' entry; do
    case $entry in
    b\ *) builds+=(":!${entry#b }") ;;
    f\ *) files+=("${entry#f }") ;;
    esac
done < <(find . \( -name .git -o -path ./fuzz/findings \) -prune -o -type d \
    -exec test -e '{}/CMakeCache.txt' ';' -printf 'b %P/\0' -prune -o \
    \( -type f -o -type l \) -printf 'f %P\0')
if [ "$(git rev-parse --show-toplevel 2> /dev/null)" = "$(pwd -P)" ]; then
    files=()
    while IFS= read -r -d '' file; do
        # Files deleted in the tree are still listed as tracked: only those there count.
        if [ -e "$file" ] || [ -L "$file" ]; then
            files+=("$file")
        fi
    done < <(git ls-files -z --cached --others --exclude-standard --deduplicate -- "${builds[@]}")
fi
printf "%s$end" "${files[@]}"
