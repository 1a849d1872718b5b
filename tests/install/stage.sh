#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build with STAGE_DIR as its prefix, for the steps that read that tree: every
# file of tests/install/files.txt, and nothing else. The consumers' builds beside it go, so
# that each run configures them afresh.
# Usage: stage.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

rm -rf "$stage" "$(dirname "$stage")"/*-consumer
cmake --install "$build" --prefix "$stage" > /dev/null
rm -f "$build/install_manifest.txt"
test "$(filesIn "$stage")" = "$(installed program man dev)" || fail "installed: $(filesIn "$stage" | xargs)"
