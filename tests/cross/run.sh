#!/bin/sh
# SPDX-License-Identifier: MIT
# The tests of CROSS_BUILD, a build for ARCH (make test-cross): its CTest suite under qemu, its
# list of tests held to REFERENCE's (this machine's build), REFERENCE's terminal tests on the
# emulated program but those that wait in their own process, and the program's bytes against
# REFERENCE's.
# Usage: run.sh REFERENCE CROSS_BUILD ARCH [CTEST_OPTION...]
set -eu
reference=$1 cross=$2 arch=$3
shift 3
here=$(dirname "$0")
ARCH=$arch ctest --preset cross "$@"
cmake -DREFERENCE="$reference" -DOTHER="$cross" -P "$here/same-tests.cmake"
CLOCKDRIFT_PROGRAM=$(cd "$cross" && pwd)/clock/run-clockdrift CLOCKDRIFT_EMULATED=1 \
    "$reference/tests/terminal_tests" --gtest_filter='-*RealFault.*:KeyWaitInProcess.*' \
    --gtest_brief=1
sh "$here/../programs/compare.sh" "$reference/clock/clockdrift" "$cross/clock/run-clockdrift"
