#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the two Debian packages from a build configured for /usr: clockdrift (the program
# and its manual page) and libclockdrift-digits-dev (header, archive, CMake package and
# pkg-config file). Timestamps come from SOURCE_DATE_EPOCH, modes are set here, and files
# are listed by name, so the same sources give the same bytes.
# Usage: build-deb.sh BUILD_DIR OUT_DIR
set -eu
build=$(cd "$1" && pwd)
out=$2
here=$(cd "$(dirname "$0")" && pwd)
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH (make package takes the last commit time)}"
export SOURCE_DATE_EPOCH
maintainer=${MAINTAINER:-clockdrift maintainers <maintainers@clockdrift.invalid>}

cached() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
version=$(cached CMAKE_PROJECT_VERSION)
date=$(date -u -R -d "$(cached CLOCKDRIFT_DATE)")
arch=$(dpkg --print-architecture)
root=$build/deb
rm -rf "$root"
umask 022

# Installs the components into the package's tree, with its copyright and changelog.
stage() {
    pkg=$1
    shift
    for component in "$@"; do
        DESTDIR=$root/$pkg cmake --install "$build" --component "$component" > /dev/null
    done
    doc=$root/$pkg/usr/share/doc/$pkg
    mkdir -p "$doc"
    cp "$here/copyright" "$doc/copyright"
    sed -e "s/@VERSION@/$version/g" -e "s/@MAINTAINER@/$maintainer/" -e "s/@DATE@/$date/" \
        "$here/changelog.in" | gzip -9 -n > "$doc/changelog.gz"
    if [ -f "$here/$pkg.lintian-overrides" ]; then
        mkdir -p "$root/$pkg/usr/share/lintian/overrides"
        cp "$here/$pkg.lintian-overrides" "$root/$pkg/usr/share/lintian/overrides/$pkg"
    fi
}

# What dh_strip does: no debugging information, no .comment or .note sections, and archive
# members without timestamps or owners.
strip_files() {
    find "$root/clockdrift/usr/bin" -type f -exec strip --remove-section=.comment \
        --remove-section=.note --strip-unneeded {} +
    find "$root/libclockdrift-digits-dev" -name '*.a' -exec strip --strip-debug \
        --remove-section=.comment --remove-section=.note --enable-deterministic-archives {} +
}

# Control file fields common to both, then the package's own.
control() {
    pkg=$1
    size=$(du -sk --apparent-size "$root/$pkg" | cut -f1)
    mkdir -p "$root/$pkg/DEBIAN"
    {
        printf 'Package: %s\nSource: clockdrift\nVersion: %s\nArchitecture: %s\n' \
            "$pkg" "$version" "$arch"
        printf 'Maintainer: %s\nInstalled-Size: %s\n' "$maintainer" "$size"
        cat
    } > "$root/$pkg/DEBIAN/control"
}

# Every file readable by all and written by root alone, whatever the builder's umask was.
finish() {
    pkg=$1
    (cd "$root/$pkg" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) \
        > "$root/$pkg/DEBIAN/md5sums"
    find "$root/$pkg" -type d -exec chmod 0755 {} +
    find "$root/$pkg" -type f -exec chmod 0644 {} +
    find "$root/$pkg/usr/bin" -type f -exec chmod 0755 {} + 2> /dev/null || true
    find "$root/$pkg" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    dpkg-deb --root-owner-group -Zxz --build "$root/$pkg" "$out/${pkg}_${version}_$arch.deb"
}

stage clockdrift program debian-man
stage libclockdrift-digits-dev dev
strip_files

# dpkg-shlibdeps reads the source's control file; a minimal one will do.
mkdir -p "$root/debian"
printf 'Source: clockdrift\n\nPackage: clockdrift\nArchitecture: any\n' > "$root/debian/control"
depends=$(cd "$root" && dpkg-shlibdeps -O -e clockdrift/usr/bin/clockdrift 2> /dev/null |
    sed -n 's/^shlibs:Depends=//p')
test -n "$depends" || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }

control clockdrift << EOF2
Depends: $depends
Section: utils
Priority: optional
Multi-Arch: foreign
Description: how far two clocks drift apart, derived from pi
 clockdrift asks for a number of years and reports how far two clocks drift
 apart over that time: one whose year is derived from pi, and one with a
 reference year of 31545739.32 seconds. Every figure is computed in x87
 extended precision and rounded to double only when it is written.
EOF2

control libclockdrift-digits-dev << EOF2
Section: libdevel
Priority: optional
Multi-Arch: same
Description: addition of decimal digit strings (static library)
 A small C++ library that adds two decimal digit strings column by column,
 with a carry kept between calls, and converts text to an int. This package
 holds its header, its static archive (position-independent, so it can be
 linked into shared objects too), a CMake package (clockdrift::digits) and a
 pkg-config file (clockdrift-digits).
EOF2

mkdir -p "$out"
finish clockdrift
finish libclockdrift-digits-dev
