#!/bin/sh
# SPDX-License-Identifier: MIT
# The consumer built with the flags pkg-config gives for clockdrift-digits (PKG_CONFIG_PATH,
# CXX and RUN, the emulator, from the environment), in OUT: the program, as C++11 since the
# header asks for no more, run, and the archive linked into a shared object, as a plugin would
# have it. With PREFIX, pkg-config is told the tree is there (a tree staged for /usr).
# Usage: pkg-config.sh OUT [PREFIX]
set -eu
out=$1
mkdir -p "$out"
here=$(dirname "$0")
# pkg-config writes a space of a path as a backslash and a space, for a shell to read, and
# takes a variable's value as written.
set -- ${2:+"--define-variable=prefix=$(printf '%s' "$2" | sed 's/ /\\ /g')"}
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
