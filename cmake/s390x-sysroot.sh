#!/bin/sh
# SPDX-License-Identifier: MIT
# MPFR and GMP for s390x, as Debian packages them, unpacked into DIR for the cross build to
# compile and link against and for qemu to run with. Installed through multiarch they could
# clash with this machine's own libc, whose updates the foreign architecture may lack.
# Needs s390x among dpkg's architectures and apt's lists up to date.
# Usage: s390x-sysroot.sh DIR
set -eu
dir=$1
if ! dpkg --print-foreign-architectures | grep -qx s390x; then
    echo "s390x packages are not known here: as root, dpkg --add-architecture s390x &&" \
        "apt-get update" >&2
    exit 1
fi
rm -rf "$dir" "$dir.debs"
mkdir -p "$dir.debs"
(cd "$dir.debs" && apt-get download -q libmpfr-dev:s390x libmpfr6:s390x libgmp-dev:s390x \
    libgmp10:s390x)
for deb in "$dir.debs"/*.deb; do
    dpkg-deb -x "$deb" "$dir"
done
rm -rf "$dir.debs"
