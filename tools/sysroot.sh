#!/bin/sh
# SPDX-License-Identifier: MIT
# MPFR and GMP for one of Debian's architectures, from its release on this machine's mirror,
# unpacked into DIR through an apt setup of the sysroot's own: this machine's apt and dpkg are
# left alone, no root is needed, and nothing clashes with this machine's libc as in multiarch.
# Usage: sysroot.sh ARCH DIR
set -eu
arch=$1 dir=$(mkdir -p "$(dirname "$2")" && cd "$(dirname "$2")" && pwd)/${2##*/}
here=$(dirname "$0")
release=$(sh "$here/architectures.sh" --of "$arch" release)
mine=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
apt=$dir.apt
rm -rf "$dir" "$apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$apt/debs"
: > "$apt/status"
echo "deb [arch=$arch signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
    "$(sh "$here/mirror.sh") $release main" > "$apt/sources.list"
set -- -q -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts" \
    -o Dir::Etc::Preferences="$apt/preferences" -o Dir::Etc::PreferencesParts="$apt/parts" \
    -o Dir::State::Lists="$apt/lists" -o Dir::State::Status="$apt/status" \
    -o Dir::Cache="$apt/cache" -o APT::Architecture="$arch" -o APT::Architectures="$arch" \
    -o APT::Sandbox::User=root
apt-get "$@" update
(cd "$apt/debs" && apt-get "$@" download "libmpfr-dev:$arch" "libmpfr6:$arch" \
    "libgmp-dev:$arch" "libgmp10:$arch")
for deb in "$apt/debs"/*.deb; do
    dpkg-deb -x "$deb" "$dir"
done
# A later release's shared libraries need a later C library than this machine's cross
# compiler links against (its GMP needs glibc 2.38); its static archives do not.
if [ "$release" != "$mine" ]; then
    find "$dir" -name 'lib*.so*' -delete
fi
rm -rf "$apt"
