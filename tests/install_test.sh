#!/bin/sh
# Installs the build into a staging tree and uses it as a user, a packager and a library
# consumer would. Usage: install_test.sh STEP BUILD_DIR WORK_DIR SOURCE_DIR
set -eu
step=$1 build=$2 work=$3 source=$4
prefix=$work/prefix
stage=$work/destdir$prefix

case $step in
stage)
    rm -rf "$work"
    mkdir -p "$work"
    DESTDIR=$work/destdir cmake --install "$build" --prefix "$prefix"
    for f in bin/clockdrift share/man/man1/clockdrift.1 include/digits/digit_string.h; do
        test -f "$stage/$f" || { echo "not installed: $f"; exit 1; }
    done
    ;;
program)
    # No controlling terminal, so no keypress wait.
    out=$(printf '1\n' | setsid -w "$stage/bin/clockdrift")
    printf '%s\n' "$out" | grep -qx 'The difference in number of seconds =  12776' ||
        { printf 'unexpected output:\n%s\n' "$out"; exit 1; }
    ;;
cmake-consumer)
    cmake -S "$source/tests/consumer" -B "$work/consumer-cmake" -DCMAKE_PREFIX_PATH="$stage"
    cmake --build "$work/consumer-cmake"
    "$work/consumer-cmake/consumer"
    ;;
pkg-config-consumer)
    pc=$(dirname "$(find "$stage" -name clockdrift-digits.pc)")
    flags=$(PKG_CONFIG_PATH=$pc pkg-config --cflags --libs clockdrift-digits)
    # shellcheck disable=SC2086 # the flags are meant to split
    c++ "$source/tests/consumer/consumer.cpp" $flags -o "$work/consumer-pc"
    "$work/consumer-pc"
    ;;
deb)
    rm -rf "$work.deb"
    cpack --config "$build/CPackConfig.cmake" -B "$work.deb"
    list=$(dpkg-deb -c "$work.deb/clockdrift_1.0.0_amd64.deb")
    for f in ./usr/bin/clockdrift ./usr/share/man/man1/clockdrift.1.gz; do
        printf '%s\n' "$list" | grep -q " $f\$" || { echo "not in the package: $f"; exit 1; }
    done
    ;;
manpage)
    warnings=$(groff -man -ww -z "$source/man/clockdrift.1" 2>&1)
    test -z "$warnings" || { printf '%s\n' "$warnings"; exit 1; }
    ;;
esac
