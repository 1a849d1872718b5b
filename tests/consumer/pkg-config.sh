#!/bin/sh
# SPDX-License-Identifier: MIT
# The consumer built with the flags pkg-config gives for clockdrift-digits (with the options
# given, and PKG_CONFIG_PATH, CXX and RUN, the emulator, from the environment), in OUT: the
# program, as C++11 since the header asks for no more, run, and the archive linked into a
# shared object, as a plugin would have it.
# Usage: pkg-config.sh OUT [PKG_CONFIG_OPTION...]
set -eu
out=$1
mkdir -p "$out"
shift
here=$(dirname "$0")
# pkg-config writes a space of a path as a backslash and a space, for a shell to read.
eval "set -- $(pkg-config "$@" --cflags --libs clockdrift-digits)"
case " $* " in
*" -lclockdrift-digits "*) ;;
*) echo "pkg-config gives: $*" >&2; exit 1 ;;
esac
"${CXX:-c++}" -std=c++11 -pedantic-errors "$here/consumer.cpp" "$here/own_globals.cpp" "$@" \
    -o "$out/consumer"
# shellcheck disable=SC2086 # the emulator and its options
${RUN:-} "$out/consumer"
"${CXX:-c++}" -shared -fPIC "$here/plugin.cpp" "$@" -o "$out/plugin.so"
