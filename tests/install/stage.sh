#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build with STAGE_DIR as its prefix, for the steps that read that tree: every
# file of tests/install/files.txt, and nothing else. The consumers' builds beside it go, so
# that each run configures them afresh, and what an earlier run left in the steps' temporary
# folder, so that install.leaves-nothing judges this run alone.
# Usage: stage.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

rm -rf "$stage" "$(dirname "$stage")"/*-consumer
find "$TMPDIR" -mindepth 1 -maxdepth 1 ! -path "$scratch" -exec rm -rf {} +
cmake --install "$build" --prefix "$stage" > /dev/null
rm -f "$build/install_manifest.txt"
test "$(filesIn "$stage")" = "$(installed program man dev)" || fail "installed: $(filesIn "$stage" | xargs)"
