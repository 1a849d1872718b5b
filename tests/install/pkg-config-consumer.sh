#!/bin/sh
# SPDX-License-Identifier: MIT
# A program and a shared object built with pkg-config's flags.
# Usage: pkg-config-consumer.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

pc=$stage/$libdir/pkgconfig
modversion=$(PKG_CONFIG_PATH=$pc pkg-config --modversion clockdrift-digits)
test "$modversion" = "$version" || fail "pkg-config --modversion gives $modversion"
if [ "$configured" = /usr ]; then
    # Under /usr the file names /usr, so that pkg-config leaves the system folders out of
    # its flags; a staged copy is told where it is.
    grep -qx "prefix=/usr" "$pc/clockdrift-digits.pc" || fail "prefix is not /usr"
    define=--define-variable=prefix=$stage
else
    # Elsewhere it finds its tree from where it lies, wherever the tree was installed.
    # shellcheck disable=SC2016 # the file's own variable
    grep -qx 'prefix=${pcfiledir}/[./]*' "$pc/clockdrift-digits.pc" ||
        fail "prefix is not found from where the file lies"
    define=
fi
# pkg-config writes a space of a path as a backslash and a space, for a shell to read.
eval "set -- $(PKG_CONFIG_PATH=$pc pkg-config ${define:+"$define"} --cflags --libs \
    clockdrift-digits)"
case " $* " in
*" -lclockdrift-digits "*) ;;
*) fail "unexpected flags: $*" ;;
esac
# The header asks for no more than C++11 of its consumers.
"${CXX:-c++}" -std=c++11 -pedantic-errors "$source/tests/consumer/consumer.cpp" \
    "$source/tests/consumer/own_globals.cpp" "$@" -o "$scratch/consumer-pc"
run "$scratch/consumer-pc"
"${CXX:-c++}" -shared -fPIC "$source/tests/consumer/plugin.cpp" "$@" -o "$scratch/plugin.so"
