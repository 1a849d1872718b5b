#!/bin/bash
# SPDX-License-Identifier: MIT
# The release's source tree as Debian unpacks it (the upstream tarball and the packaging that
# make package exports), in a folder whose path holds spaces, configured for a prefix whose
# path does too: make builds it in obj-<triplet> inside the tree, as debhelper does, and the
# install tests run there as parallel as Debian's builders run (twice the processors), three
# times each (a race shows; nothing is tried again). Nothing may be written outside the tree
# and the prefix.
# Usage: unpacked.sh
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$(cd "$(dirname "$0")/../.." && pwd)
bash "$source/tools/export-source.sh" "$scratch/export" > /dev/null
# The tree and the prefix alone below root: the tests install into DESTDIRs of their own.
root=$scratch/root
top="$root/my projects"
mkdir -p "$top"
tar -xf "$scratch"/export/clockdrift_*.orig.tar.xz -C "$top"
tree=$(echo "$top"/clockdrift-*)
tar -xf "$scratch/export/debian.tar" -C "$tree"
rm -rf "$scratch/export"
prefix="$root/a prefix/usr local"
build=obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE 2> /dev/null || gcc -dumpmachine)
jobs=$((2 * $(nproc)))

echo "$tree, built in $build for $prefix"
make -s -C "$tree" build SETUP=no BUILD="$build" PREFIX="$prefix" JOBS="$jobs" > "$scratch/log" \
    2>&1 || { tail -40 "$scratch/log"; fail "make build failed"; }
ctest --test-dir "$tree/$build" -L '^install$' -j "$jobs" --repeat until-fail:3 \
    --output-on-failure --no-tests=error || fail "the install tests failed (above)"
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name 'my projects' | sort | xargs)
test -z "$outside" || fail "written outside the tree: $outside"
