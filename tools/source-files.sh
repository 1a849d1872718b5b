#!/bin/bash
# SPDX-License-Identifier: MIT
# The tree's files, a line each (-z: a null byte): in a git checkout those git tracks; elsewhere
# all but what builds made: build*, any folder with a CMakeCache.txt, fuzz/findings.
# Usage: source-files.sh [-z]
set -euo pipefail
export LC_ALL=C
end='\n'
test "${1:-}" != -z || end='\0'
cd "$(dirname "$0")/.."
if [ -e .git ]; then
    command -v git > /dev/null || {
        echo "source-files.sh: $(pwd) is a git checkout, whose files git tells (Debian: git)" >&2
        exit 1
    }
    top=$(git -c safe.directory="$(pwd -P)" rev-parse --show-toplevel)
    test "$top" = "$(pwd -P)" || { echo "source-files.sh: git's top is $top" >&2; exit 1; }
    git -c safe.directory="$top" ls-files -z | while IFS= read -r -d '' file; do
        if [ -e "$file" ] || [ -L "$file" ]; then
            printf "%s$end" "$file"
        fi
    done
else
    find . \( -path ./build -o -path './build-*' -o -path ./fuzz/findings \) -prune -o -type d \
        -exec test -e '{}/CMakeCache.txt' ';' -prune -o \( -type f -o -type l \) -printf "%P$end"
fi
