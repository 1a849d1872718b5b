#!/bin/sh
# SPDX-License-Identifier: MIT
# Each install component alone installs exactly its files of tests/install/files.txt: the
# Debian packages are split by them.
# Usage: components.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

for component in program man dev; do
    cmake --install "$build" --prefix "$scratch/$component" --component "$component" > /dev/null
    got=$(filesIn "$scratch/$component")
    test "$got" = "$(installed "$component")" || fail "the $component component installed: $got"
done
rm -f "$build/install_manifest.txt"
