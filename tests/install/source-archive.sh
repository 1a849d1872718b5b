#!/bin/sh
# SPDX-License-Identifier: MIT
# The release's source archive, the upstream tree tools/export-source.sh writes, for the
# FetchContent consumer: it holds nothing of any build, wherever the build's folder lies, and
# no packaging.
# Usage: source-archive.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

out=$(dirname "$stage")/source
bash "$source/tools/export-source.sh" "$out" > /dev/null
mv "$out"/clockdrift_*.orig.tar.xz "$(dirname "$stage")/source.tar.xz"
built=$(tar -tf "$(dirname "$stage")/source.tar.xz" | grep -e CMakeCache.txt -e '^[^/]*/debian/' ||
    true)
test -z "$built" || fail "the source archive holds: $built"
