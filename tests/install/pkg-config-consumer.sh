#!/bin/sh
# SPDX-License-Identifier: MIT
# pkg-config gives the version, and the flags a program and a shared object are built with.
# Usage: pkg-config-consumer.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

case $stage in
*"'"*) skip "pkg-config gives no flags for a path with a single quote, which it reads as a" \
    "quote: $stage" ;;
esac
pc=$stage/$libdir/pkgconfig
modversion=$(PKG_CONFIG_PATH=$pc pkg-config --modversion clockdrift-digits)
test "$modversion" = "$version" || fail "pkg-config --modversion gives $modversion"
if [ "$configured" = /usr ]; then
    # Under /usr the file names /usr, so that pkg-config leaves the system folders out of
    # its flags; a staged copy is told where it is.
    grep -qx "prefix=/usr" "$pc/clockdrift-digits.pc" || fail "prefix is not /usr"
    told=$stage
else
    # Elsewhere it finds its tree from where it lies, wherever the tree was installed.
    # shellcheck disable=SC2016 # the file's own variable
    grep -qx 'prefix=${pcfiledir}/[./]*' "$pc/clockdrift-digits.pc" ||
        fail "prefix is not found from where the file lies"
    told=
fi
PKG_CONFIG_PATH=$pc sh "$source/tests/consumer/pkg-config.sh" "$scratch/pkg-config" ${told:+"$told"}
