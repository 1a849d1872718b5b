#!/bin/sh
# SPDX-License-Identifier: MIT
# The version and the release date stand in cmake/version.cmake alone; the project, the manual
# page, the .pc file, the CMake package and the source tarball's times are made from them.
# The Debian changelog and CHANGELOG.md say them again in words of their own, and must agree:
# the changelog's stamp falls on that day in UTC.
# Usage: version-and-date.sh VERSION DATE SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
version=$1 date=$2 source=$3
release=$(grep -m 1 '^## [0-9]' "$source/CHANGELOG.md")
test "$release" = "## $version ($date)" || fail "CHANGELOG.md's last release is '$release'"
test -d "$source/debian" || skip "no debian/ in $source (the source tarball): its changelog" \
    "is not held to the version here; CHANGELOG.md is"
debian=$(sed -n '1s/^clockdrift (\([^)]*\)).*/\1/p' "$source/debian/changelog")
test "${debian%-*}" = "$version" || fail "debian/changelog is at $debian, not $version"
stamp=$(sed -n 's/^ -- .*>  //p' "$source/debian/changelog" | sed -n 1p)
day=$(date -u -d "$stamp" +%F)
test "$day" = "$date" || fail "debian/changelog's date is $stamp ($day in UTC), not $date"
