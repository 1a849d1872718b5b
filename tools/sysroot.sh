#!/bin/sh
# SPDX-License-Identifier: MIT
# MPFR and GMP for one of Debian's architectures, as Debian packages them, unpacked into DIR
# for the cross build to compile and link against and for qemu to run with. Installed through
# multiarch they could clash with this machine's own libc, whose updates the foreign
# architecture may lack. From this machine's own release they come through apt, which needs
# ARCH among dpkg's architectures and its lists up to date; from a later release (the last
# column of architectures.txt), through an apt configuration of the sysroot's own, from the
# mirror this machine's apt uses.
# Usage: sysroot.sh ARCH DIR
set -eu
arch=$1 dir=$2
release=$(awk -v arch="$arch" '$1 == arch { print $6 }' "$(dirname "$0")/architectures.txt")
mine=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
packages="libmpfr-dev:$arch libmpfr6:$arch libgmp-dev:$arch libgmp10:$arch"
rm -rf "$dir" "$dir.debs" "$dir.apt"
mkdir -p "$dir.debs"
if [ "$release" = "$mine" ]; then
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        echo "$arch packages are not known here: as root, dpkg --add-architecture $arch &&" \
            "apt-get update" >&2
        exit 1
    fi
    # shellcheck disable=SC2086 # one word a package
    (cd "$dir.debs" && apt-get download -q $packages)
else
    # Its own source list, lists, cache and an empty status file: nothing of this machine's
    # apt setup or architectures changes (adding the architecture to dpkg would make apt look
    # for it in this machine's release too, and fail). The archive keyring knows the release.
    apt=$dir.apt
    mirror=$(sh "$(dirname "$0")/mirror.sh")
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
    : > "$apt/status"
    echo "deb [arch=$arch signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "$mirror $release main" > "$apt/sources.list"
    set -- -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts" \
        -o Dir::Etc::Preferences="$apt/preferences" -o Dir::Etc::PreferencesParts="$apt/parts" \
        -o Dir::State::Lists="$apt/lists" -o Dir::State::Status="$apt/status" \
        -o Dir::Cache="$apt/cache" -o APT::Architecture="$arch" -o APT::Architectures="$arch" \
        -o APT::Sandbox::User=root
    apt-get -q "$@" update
    # shellcheck disable=SC2086
    (cd "$dir.debs" && apt-get -q "$@" download $packages)
fi
for deb in "$dir.debs"/*.deb; do
    dpkg-deb -x "$deb" "$dir"
done
if [ "$release" != "$mine" ]; then
    # A later release's shared libraries need a later C library than this machine's cross
    # compiler links against (its GMP needs glibc 2.38); its static archives do not.
    find "$dir" -name 'lib*.so*' -delete
fi
rm -rf "$dir.debs" "$dir.apt"
