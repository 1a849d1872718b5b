# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# What every shell test opens with, sourced: the C locale for the test's own text, none of the
# make variables of whoever runs the test (make test PREFIX=/usr hands them down), as from a
# user's shell, stop at the first failing command, a scratch folder of the test's own under the
# temporary folder ($scratch), removed on every path (Ctrl-C, SIGTERM and SIGHUP too), and the
# two ways to end early. CTest takes a test that exits with 77 for skipped (SKIP_RETURN_CODE),
# and tools/run-tests.sh names the reason the skip line gives.
set -eu
export LC_ALL=C
unset MAKEFLAGS MAKELEVEL MFLAGS MAKEOVERRIDES PREFIX BUILD_TYPE BUILD PRESET DESTDIR CMAKE_FLAGS \
    COMPLETE JOBS SUDO_USER ARCH
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-test.XXXXXX")
bin=
trap 'rm -rf "$scratch" ${bin:+"$bin"}' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}
# The test cannot run here, for want of what it says.
skip() {
    printf 'skipped: %s\n' "$*"
    exit 77
}
# A folder for the test's stand-in programs ($bin), where programs may run: the working folder
# CTest gives it, in the build, never the temporary folder, which may be mounted noexec.
standIns() {
    bin=$(mktemp -d "$PWD/stand-ins.XXXXXX")
    printf '#!/bin/sh\n' > "$bin/runs"
    chmod +x "$bin/runs"
    "$bin/runs" 2> /dev/null || skip "no program may run in $PWD, for stand-ins of the test's"
    rm "$bin/runs"
}
