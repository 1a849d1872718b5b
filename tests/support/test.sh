# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# What every shell test opens with, sourced: stop at the first failing command, a scratch
# folder of the test's own under the temporary folder ($scratch), removed on every path, and
# the two ways to end early. CTest takes a test that exits with 77 for skipped
# (SKIP_RETURN_CODE), and tools/run-tests.sh names the reason the skip line gives.
set -eu
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}
# The test cannot run here, for want of what it says.
skip() {
    printf 'skipped: %s\n' "$*"
    exit 77
}
