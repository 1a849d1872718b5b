#!/bin/bash
# SPDX-License-Identifier: MIT
# The source tree's files as it stands, a line each (with -z, a null byte), from its top: in a
# git checkout of its own those tracked that are there and the new ones not ignored; elsewhere
# (an unpacked tarball, maybe in an ignored folder of a checkout) every file. Never one in a
# build folder (one with a CMakeCache.txt), wherever it lies and whatever its name (Debian's
# obj-<triplet>): none is entered, so tests writing into one change nothing here.
# Usage: source-files.sh [-z]
set -euo pipefail
end='\n'
test "${1:-}" != -z || end='\0'
cd "$(dirname "$0")/.."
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
        if [ -e "$file" ] || [ -L "$file" ]; then
            files+=("$file")
        fi
    done < <(git ls-files -z --cached --others --exclude-standard --deduplicate -- "${builds[@]}")
fi
printf "%s$end" "${files[@]}"
