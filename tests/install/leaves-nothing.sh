#!/bin/sh
# SPDX-License-Identifier: MIT
# The install steps' temporary folder (TMPDIR) is empty once they have run: each removed the
# scratch folders it made.
# Usage: leaves-nothing.sh BUILD_DIR STAGE_DIR SOURCE_DIR
set -eu
left=$(ls -A "$TMPDIR")
test -z "$left" || { echo "left in $TMPDIR: $left" >&2; exit 1; }
