#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian packages built as Debian builds them, in OUT, from what export-source.sh wrote.
# Usage: build-packages.sh OUT [DPKG_BUILDPACKAGE_OPTION...]
set -eu
out=$(cd "$1" && pwd)
shift
umask 022
tarball=$(ls "$out"/clockdrift_*.orig.tar.xz)
tree=$(basename "$tarball" .orig.tar.xz | tr _ -)
rm -rf "${out:?}/$tree"
tar -xf "$tarball" -C "$out"
tar -xf "$out/debian.tar" -C "$out/$tree"
cd "$out/$tree"
dpkg-buildpackage -us -uc "$@"
