#!/bin/sh
# SPDX-License-Identifier: MIT
# make package from two clones of the last commit, in different folders, one after the other,
# under umasks 022 and 077: the packages must be the same bytes. Then lintian, the fields and
# modes, and the -dev package used through pkg-config as it installs.
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    printf 'test-package: %s\n' "$*" >&2
    exit 1
}

build() {
    git clone -q "$source" "$work/$1"
    (cd "$work/$1" && umask "$2" && make -s package > "$work/$1.log" 2>&1) ||
        { cat "$work/$1.log"; fail "make package failed in clone $1"; }
}

build first 022
sleep 1
build second-clone 077

for pkg in clockdrift libclockdrift-digits-dev; do
    a=$(ls "$work"/first/build-package/"${pkg}"_*.deb)
    b=$(ls "$work"/second-clone/build-package/"${pkg}"_*.deb)
    cmp "$a" "$b" || fail "$pkg differs between the two builds"
    echo "$pkg: the same bytes from both clones"
done

debs=$(ls "$work"/second-clone/build-package/*.deb)
# shellcheck disable=SC2086 # two file names
tags=$(lintian --pedantic -I --tag-display-limit 0 $debs 2> /dev/null) || true
test -z "$tags" || fail "lintian: $tags"
echo "lintian --pedantic -I: nothing to report"

field() {
    dpkg-deb -f "$1" "$2"
}
program=$(ls "$work"/second-clone/build-package/clockdrift_*.deb)
dev=$(ls "$work"/second-clone/build-package/libclockdrift-digits-dev_*.deb)
test "$(field "$program" Section)/$(field "$program" Multi-Arch)" = utils/foreign ||
    fail "clockdrift: wrong Section or Multi-Arch"
test "$(field "$dev" Section)/$(field "$dev" Multi-Arch)" = libdevel/same ||
    fail "libclockdrift-digits-dev: wrong Section or Multi-Arch"
field "$program" Depends | grep -q libc6 || fail "clockdrift has no Depends on libc6"

# Built under umask 077, yet every folder is 0755 and every file 0644 or 0755.
modes=$(for d in $debs; do dpkg-deb -c "$d"; done | awk '{print $1}' | sort -u | tr '\n' ' ')
test "$modes" = "-rw-r--r-- -rwxr-xr-x drwxr-xr-x " || fail "unexpected modes: $modes"

dpkg-deb -x "$dev" "$work/root"
dpkg-deb -x "$program" "$work/root"
! grep -r -l -e "$work" "$work/root" || fail "a build path is in the packages"
"$work/root/usr/bin/clockdrift" < /dev/null > /dev/null

# As installed under /usr: pkg-config drops the system folder from --libs.
pcdir=$(dirname "$(find "$work/root" -name clockdrift-digits.pc)")
libs=$(PKG_CONFIG_PATH=$pcdir pkg-config --libs clockdrift-digits | sed "s/ *$//")
test "$libs" = "-lclockdrift-digits" || fail "pkg-config --libs gives: $libs"
cflags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags clockdrift-digits | sed "s/ *$//")
test "$cflags" = "-I/usr/include/clockdrift" || fail "pkg-config --cflags gives: $cflags"
flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --define-variable=prefix="$work/root/usr" \
    --cflags --libs clockdrift-digits)
# shellcheck disable=SC2086 # the flags are meant to split
c++ -shared -fPIC "$source/tests/consumer/plugin.cpp" $flags -o "$work/plugin.so"
echo "the archive links into a shared object"

# Without dpkg-dev, make package stops with a message instead of building a lesser package.
mkdir "$work/bin"
for tool in /usr/bin/* /bin/*; do
    case ${tool##*/} in
    dpkg-shlibdeps | dpkg-buildflags) ;;
    *) ln -sf "$tool" "$work/bin/" ;;
    esac
done
if (cd "$work/first" && PATH=$work/bin make package > "$work/nodev.log" 2>&1); then
    fail "make package succeeded without dpkg-dev"
fi
grep -q "needs dpkg-dev" "$work/nodev.log" || fail "no word of dpkg-dev: $(cat "$work/nodev.log")"
echo "without dpkg-dev make package says so"
