#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian packages as Debian does, in OUT, from what export-source.sh wrote there,
# unpacked with the modes Debian's builders give it whatever the umask. OPTIONS go to
# dpkg-buildpackage, and DEB_BUILD_OPTIONS is as Debian has it.
# Usage: build-packages.sh OUT [OPTION...]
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
