#!/bin/sh
# SPDX-License-Identifier: MIT
# The tests of the Windows build (build-windows/) under Wine, with one Wine server for all of
# them (tools/wine.sh; make test-windows): its unit tests, its program's bytes against
# REFERENCE's Linux program (tests/programs/compare.sh --crlf), and REFERENCE's console tests
# on its program and key wait probe.
# Usage: run.sh REFERENCE WINE [CTEST_OPTION...]
set -eu
reference=$1 wine=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
windows=$here/../../build-windows
ctest --preset windows "$@"
sh "$here/../programs/compare.sh" --crlf "$reference/clock/clockdrift" \
    "$windows/clock/clockdrift.exe" "$wine"
CLOCKDRIFT_WINE=$wine CLOCKDRIFT_WINDOWS_PROGRAM=$windows/clock/clockdrift.exe \
    CLOCKDRIFT_KEYWAIT_PROBE=$windows/tests/keywait_probe.exe \
    "$reference/tests/console_tests" --gtest_brief=1
