#!/bin/sh
# SPDX-License-Identifier: MIT
# The version and the release date stand in CMakeLists.txt, beside the project() call; the
# manual page, the .pc file and the CMake package are made from them. The Debian changelog and
# CHANGELOG.md say them again in words of their own, and must agree.
# Usage: release_test.sh VERSION DATE SOURCE_DIR
set -eu
version=$1 date=$2 source=$3
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}
debian=$(sed -n '1s/^clockdrift (\([^)]*\)).*/\1/p' "$source/debian/changelog")
test "${debian%-*}" = "$version" || fail "debian/changelog is at $debian, not $version"
stamp=$(sed -n 's/^ -- .*>  //p' "$source/debian/changelog" | sed -n 1p)
# The stamp's day is its day in UTC, wherever the machine is: tried from a zone far west of UTC
# and from one far east (POSIX zones, which need no time zone data).
for zone in WEST+12 EAST-14; do
    day=$(TZ=$zone date -u -d "$stamp" +%F)
    test "$day" = "$date" || fail "debian/changelog's date is $stamp ($day in $zone), not $date"
done
release=$(grep -m 1 '^## [0-9]' "$source/CHANGELOG.md")
test "$release" = "## $version ($date)" || fail "CHANGELOG.md's last release is '$release'"
