#!/bin/bash
# SPDX-License-Identifier: MIT
# The files of the source tree as it stands, uncommitted changes included, one a line (with -z,
# each ended by a null byte), relative to the tree's top: in a git checkout the tracked files
# that are there and the new ones not ignored; elsewhere (an unpacked tarball, as Debian builds
# from) every file. Never anything a build writes: no CMake build folder (one that holds a
# CMakeCache.txt), wherever it lies and whatever its name (Debian's obj-<triplet>), is entered,
# so tests writing into one while this runs change nothing here; nor what a package build
# leaves in debian/, nor fuzz findings.
# Usage: source-files.sh [-z]
set -euo pipefail
end='\n'
test "${1:-}" != -z || end='\0'
cd "$(dirname "$0")/.."

# Each folder found by this one walk that never enters a build folder: the build folders, then
# (after -) every file elsewhere.
walk() {
    find . \( -name .git -o -path ./fuzz/findings \) -prune -o \
        -type d -exec test -e '{}/CMakeCache.txt' ';' -printf 'b %P/\0' -prune -o \
        \( -type f -o -type l \) -printf 'f %P\0'
}
declare -a builds=() files=()
while IFS= read -r -d '' entry; do
    case $entry in
    b\ *) builds+=("${entry#b }") ;;
    f\ *) files+=("${entry#f }") ;;
    esac
done < <(walk)
# A checkout of its own: an unpacked tarball may lie in an ignored folder of a checkout (make
# package unpacks one in build-package/).
if [ "$(git rev-parse --show-toplevel 2> /dev/null)" = "$(pwd -P)" ]; then
    files=()
    while IFS= read -r -d '' file; do
        # Files deleted in the tree are still listed as tracked: only those there count.
        if [ -e "$file" ] || [ -L "$file" ]; then
            files+=("$file")
        fi
    done < <(git ls-files -z --cached --others --exclude-standard --deduplicate -- \
        "${builds[@]/#/:!}")
fi
# What dh leaves in debian/: its folders of each package's files and its records.
packages=$(sed -n 's/^Package: *//p' debian/control 2> /dev/null)
for file in "${files[@]}"; do
    case $file in
    debian/.debhelper/* | debian/tmp/* | debian/files | debian/*.substvars | \
        debian/debhelper-build-stamp | debian/*.debhelper.log) continue ;;
    debian/*/*)
        folder=${file#debian/}
        folder=${folder%%/*}
        if printf '%s\n' "$packages" | grep -qxF -e "$folder" -e "${folder%-dbgsym}"; then
            continue
        fi
        ;;
    esac
    printf "%s$end" "$file"
done
