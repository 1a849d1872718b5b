#!/bin/bash
# SPDX-License-Identifier: MIT
# make test on machines users have that CI's other steps are not (they run as root, in a clone
# of a path without spaces, with GCC, Makefiles and a TMPDIR that runs programs), each in a
# folder of its own in SCRATCH:
# - clone: a clone in a folder whose path holds a space and a single quote, built for /usr as
#   Debian builds it, with Clang and CXXFLAGS=-Werror (its configure checks too) and Ninja,
#   TMPDIR on a noexec mount; nothing may be left out or skipped unexpectedly (COMPLETE=yes);
# - tarball: the source tarball (no debian/, no .git) unpacked where nobody may write, a
#   read-only mount, built elsewhere under a login's umask for a user of their own group, 002.
#   The tests of the packaging and of the git checkout say they skipped, and why.
# (The login's umask on a bare Debian 13 is make test-bare's person route; the Turkish locale,
# the main suite's in CI.) Each needs root for its mount, made in a mount namespace of the
# script's own, which ends with it.
# Usage: machines.sh clone|tarball SCRATCH
set -euo pipefail
route=$1 scratch=$2
source=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${CLOCKDRIFT_MACHINES_INSIDE:-}" ]; then
    test "$(id -u)" = 0 || { echo "machines.sh: its mounts need root" >&2; exit 1; }
    exec env CLOCKDRIFT_MACHINES_INSIDE=1 unshare --mount --propagation private bash "$0" "$@"
fi
# make as a user runs it from a shell, with none of the make variables of whoever runs this.
unset MAKEFLAGS MAKELEVEL MFLAGS MAKEOVERRIDES PRESET PREFIX BUILD_TYPE BUILD DESTDIR CMAKE_FLAGS \
    COMPLETE JOBS
work=$(mktemp -d "$scratch/$route.XXXXXX")
chmod 755 "$work"
trap 'umount -R "$work"/* 2> /dev/null || :; rm -rf "$work"' EXIT
case $route in
clone)
    tree="$work/it's a tree/clockdrift"
    git clone -q "$source" "$tree"
    mkdir "$work/tmp"
    mount -t tmpfs -o noexec,mode=1777 tmpfs "$work/tmp"
    echo "$tree, for /usr, with Clang -Werror and Ninja, TMPDIR noexec"
    cd "$tree"
    TMPDIR=$work/tmp CMAKE_GENERATOR=Ninja CXX=clang++ CC=clang CXXFLAGS=-Werror \
        make test PREFIX=/usr COMPLETE=yes
    test -z "$(ls -A "$work/tmp")" || { echo "left in TMPDIR: $(ls "$work/tmp")" >&2; exit 1; }
    ;;
tarball)
    bash "$source/tools/export-source.sh" "$work/export" > /dev/null
    mkdir "$work/tree"
    tar -xf "$work"/export/clockdrift_*.orig.tar.xz -C "$work/tree"
    tree=$(echo "$work"/tree/clockdrift-*)
    mount --bind "$work/tree" "$work/tree"
    mount -o remount,bind,ro "$work/tree"
    echo "$tree, read-only, built in $work/build under umask 002"
    umask 002
    make -C "$tree" test BUILD="$work/build"
    ;;
*)
    echo "machines.sh: no route $route" >&2
    exit 2
    ;;
esac
