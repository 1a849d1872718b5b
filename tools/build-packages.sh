#!/bin/sh
# SPDX-License-Identifier: MIT
# Unpacks the upstream tarball and the packaging that export-source.sh wrote in OUT and builds
# the Debian packages from them there with dpkg-buildpackage, as Debian builds them: the
# source package, both binary packages, the debug symbols, the .buildinfo and the .changes,
# all in OUT. The build runs the test suite unless DEB_BUILD_OPTIONS or the build profiles
# (-Pnocheck) say nocheck, as many at once as DEB_BUILD_OPTIONS's parallel=N says (or -jN).
# OPTIONS go to dpkg-buildpackage.
# Usage: build-source.sh OUT [OPTION...]
set -eu
out=$(cd "$1" && pwd)
shift
# The files unpacked here, whose modes dpkg-source puts into the source package, get the modes
# Debian's own builders give them, whatever this umask is.
umask 022
tarball=$(ls "$out"/clockdrift_*.orig.tar.xz)
tree=$(basename "$tarball" .orig.tar.xz | tr _ -)
rm -rf "${out:?}/$tree"
tar -xf "$tarball" -C "$out"
tar -xf "$out/debian.tar" -C "$out/$tree"
cd "$out/$tree"
dpkg-buildpackage -us -uc "$@"
