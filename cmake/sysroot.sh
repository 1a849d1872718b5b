#!/bin/sh
# SPDX-License-Identifier: MIT
# MPFR and GMP for one of Debian's architectures, as Debian packages them, unpacked into DIR
# for the cross build to compile and link against and for qemu to run with. Installed through
# multiarch they could clash with this machine's own libc, whose updates the foreign
# architecture may lack. Needs ARCH among dpkg's architectures and apt's lists up to date.
# Usage: sysroot.sh ARCH DIR
set -eu
arch=$1 dir=$2
if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    echo "$arch packages are not known here: as root, dpkg --add-architecture $arch &&" \
        "apt-get update" >&2
    exit 1
fi
rm -rf "$dir" "$dir.debs"
mkdir -p "$dir.debs"
(cd "$dir.debs" && apt-get download -q "libmpfr-dev:$arch" "libmpfr6:$arch" "libgmp-dev:$arch" \
    "libgmp10:$arch")
for deb in "$dir.debs"/*.deb; do
    dpkg-deb -x "$deb" "$dir"
done
rm -rf "$dir.debs"
