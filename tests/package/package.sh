#!/bin/bash
# SPDX-License-Identifier: MIT
# Two builds of the packages from the tree as it stands (make package's export, uncommitted
# changes included), each as a user who is not root (nobody, when run as root) with no
# terminal and no input: in different folders, the second on another file system, a second
# apart, under umasks 022 and 077, the first as parallel as Debian's builders run (parallel=N,
# twice the processors), the second one job at a time. Every package, source and binary, must
# be the same bytes.
# Then lintian on the .changes, the fields, modes and contents, and the -dev package used
# through pkg-config as it installs. The first build runs the test suite, as Debian's builders
# do; the second does not (the nocheck build profile alone, which must turn the tests off), since
# its bytes must be those of the first anyway. With OUT, a folder, the first build's packages
# are left there, as make package leaves them.
# Usage: package.sh [OUT]
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
set -o pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
keep=${1:-}
declare -a works=()
trap 'rm -rf "$scratch" "${works[@]}"' EXIT

fstype() {
    stat -f -c %T "$1"
}

# A folder for one build, under parent, that the builder may write: its path in work. (Not
# through $(...), whose subshell would keep the list of folders to remove to itself.)
workIn() {
    work=$(mktemp -d "$1/clockdrift-package.XXXXXX")
    works+=("$work")
    mkdir "$work/out"
    if [ "$(id -u)" = 0 ]; then
        chmod 755 "$work"
        chown nobody "$work/out"
    fi
}

# The export as this user, the build as the builder, detached from any terminal, with the
# DEB_BUILD_OPTIONS given and no build profiles of this environment's.
build() { # WORK UMASK DEB_BUILD_OPTIONS [DPKG_BUILDPACKAGE_OPTION...]
    local work=$1 mask=$2 options=$3
    shift 3
    (umask "$mask" && bash "$source/tools/export-source.sh" "$work/out" > /dev/null) ||
        fail "the export failed"
    local as=()
    if [ "$(id -u)" = 0 ]; then
        chown -R nobody "$work/out"
        as=(runuser -u nobody --)
    fi
    if ! (cd "$work/out" && umask "$mask" &&
        "${as[@]}" env -u DEB_BUILD_PROFILES DEB_BUILD_OPTIONS="$options" HOME="$work/out" \
            setsid sh "$source/tools/build-packages.sh" . "$@" \
            < /dev/null > "$work/build.log" 2>&1); then
        tail -50 "$work/build.log"
        fail "the build in $work failed"
    fi
    case "$*" in
    *-Pnocheck*)
        ! grep -q -e '_tests' -e 'tests passed' "$work/build.log" ||
            fail "the nocheck profile built or ran tests: $(grep -m 3 -e _tests "$work/build.log")"
        ;;
    *) grep -q "tests passed, 0 tests failed" "$work/build.log" || fail "the build ran no tests" ;;
    esac
}

workIn "${TMPDIR:-/tmp}"
first=$work
# The order in which a folder lists its files differs between file systems.
second=
for parent in /dev/shm /var/tmp "$HOME" /tmp; do
    if [ -d "$parent" ] && [ -w "$parent" ] && [ "$(fstype "$parent")" != "$(fstype "$first")" ]; then
        workIn "$parent"
        second=$work
        break
    fi
done
if [ -z "$second" ]; then
    echo "no other file system to build on; both builds on $(fstype "$first")"
    workIn "${TMPDIR:-/tmp}"
    second=$work
fi

build "$first" 022 "parallel=$((2 * $(nproc)))"
sleep 1
build "$second" 077 parallel=1 -Pnocheck
echo "built on $(fstype "$first") and $(fstype "$second")"

a=$first/out b=$second/out
count=0
for file in "$a"/*.deb "$a"/*.dsc "$a"/*.orig.tar.xz "$a"/*.debian.tar.xz; do
    name=${file##*/}
    cmp "$file" "$b/$name" || fail "$name differs between the two builds"
    count=$((count + 1))
done
test "$count" -eq 6 || fail "expected 6 files to compare, found $count"
echo "the same bytes from both builds: $(cd "$a" && echo *.deb *.dsc *.tar.xz)"
if [ -n "$keep" ]; then
    rm -rf "$keep"
    mkdir -p "$keep"
    cp "$a"/*.deb "$a"/*.dsc "$a"/*.tar.xz "$a"/*.buildinfo "$a"/*.changes "$keep"/
    echo "the packages of the first build are in $keep"
fi

sh "$source/tests/package/lintian.sh" "$b"/*.changes || fail "lintian (above)"

field() {
    dpkg-deb -f "$1" "$2"
}
program=$(ls "$b"/clockdrift_*.deb)
dev=$(ls "$b"/libclockdrift-digits-dev_*.deb)
test "$(field "$program" Section)/$(field "$program" Multi-Arch)" = utils/foreign ||
    fail "clockdrift: wrong Section or Multi-Arch"
test "$(field "$dev" Section)/$(field "$dev" Multi-Arch)" = libdevel/same ||
    fail "libclockdrift-digits-dev: wrong Section or Multi-Arch"
field "$program" Depends | grep -q libc6 || fail "clockdrift has no Depends on libc6"
# The program loads nothing of the C++ runtime, so it needs neither package.
! field "$program" Depends | grep -q -e libstdc++ -e libgcc-s ||
    fail "clockdrift depends on the C++ runtime: $(field "$program" Depends)"
test -f "$b/clockdrift-dbgsym_$(field "$program" Version)_$(field "$program" Architecture).deb" ||
    fail "no debug symbols package"

# Built under umask 077, yet every folder is 0755 and every file 0644 or 0755.
modes=$(for d in "$b"/*.deb; do dpkg-deb -c "$d"; done | awk '$1 !~ /^l/ {print $1}' | sort -u |
    tr '\n' ' ')
test "$modes" = "-rw-r--r-- -rwxr-xr-x drwxr-xr-x " || fail "unexpected modes: $modes"

# Exactly the files tests/install/files.txt lists for the components a package holds, under
# /usr (the library's in the multiarch folder, none of a build type), the manual page
# compressed, and each package's documents (DOCUMENT: the -dev package's use of the library).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expectFiles() { # PACKAGE [DOCUMENT] COMPONENT...
    local deb=$1 name documents="changelog.Debian.gz changelog.gz copyright"
    shift
    case $1 in *.md) documents="$documents $1" && shift ;; esac
    name=$(field "$deb" Package)
    awk -v wanted=" $* " -v libdir="lib/$multiarch" 'index(wanted, " " $1 " ") {
        gsub(/LIBDIR/, libdir, $2); gsub(/TYPE/, "none", $2); sub(/\.1$/, ".1.gz", $2)
        print "usr/" $2 }' "$source/tests/install/files.txt" > "$scratch/expected"
    for document in $documents; do
        echo "usr/share/doc/$name/$document"
    done >> "$scratch/expected"
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort \
        > "$scratch/got"
    LC_ALL=C sort -o "$scratch/expected" "$scratch/expected"
    cmp -s "$scratch/got" "$scratch/expected" ||
        fail "$name holds: $(xargs < "$scratch/got"), not: $(xargs < "$scratch/expected")"
}
expectFiles "$program" program man
expectFiles "$dev" library.md dev

root=$second/root
dpkg-deb -x "$dev" "$root"
dpkg-deb -x "$program" "$root"
! grep -r -l -e "$first" -e "$second" "$root" || fail "a build path is in the packages"
"$root/usr/bin/clockdrift" < /dev/null > /dev/null

# As installed under /usr: pkg-config drops the system folder from --libs.
pcdir=$(dirname "$(find "$root" -name clockdrift-digits.pc)")
libs=$(PKG_CONFIG_PATH=$pcdir pkg-config --libs clockdrift-digits | sed "s/ *$//")
test "$libs" = "-lclockdrift-digits" || fail "pkg-config --libs gives: $libs"
cflags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags clockdrift-digits | sed "s/ *$//")
test "$cflags" = "-I/usr/include/clockdrift" || fail "pkg-config --cflags gives: $cflags"
modversion=$(PKG_CONFIG_PATH=$pcdir pkg-config --modversion clockdrift-digits)
version=$(field "$dev" Version)
test "$modversion" = "${version%-*}" || fail "pkg-config --modversion gives: $modversion"
PKG_CONFIG_PATH=$pcdir sh "$source/tests/consumer/pkg-config.sh" "$scratch/consumer" "$root/usr"
echo "a program and a shared object built with pkg-config on the installed package"
