#!/bin/sh
# SPDX-License-Identifier: MIT
# Sets this machine up for LABEL (make run, make test, .ci/run) as apt sets a source package up:
# what debian/control's Build-Depends name and this machine lacks (apt-get build-dep on the
# tree; for run with the nocheck profile, which leaves the tests' packages out), and the
# PACKAGEs given. Root installs them, saying which in one line (apt-get update first when apt
# cannot find them); anyone else gets the line to run, and the build goes on with what is there.
# Nothing is looked at with SETUP=no (0, off, false), in a package build, without apt, or in a
# tree without debian/ (the source tarball) but the PACKAGEs.
# Without CMake or a C++ compiler it stops, saying how to get them. --check only prints that
# line, when no one here can install them either; --need prints what LABEL lacks and the line
# that installs it, for make to stop with.
# Usage: setup.sh [--check|--need] LABEL run|test|none [PACKAGE...]
set -eu
export LC_ALL=C
mode=
case $1 in --check | --need) mode=$1 && shift ;; esac
label=$1 what=$2
shift 2
packages=$*
tree=$(cd "$(dirname "$0")/.." && pwd)
sudo="sudo " root=
test "$(id -u)" != 0 || { sudo= && root=yes; }
profile=
test "$what" != run || profile="-P nocheck"
test -f "$tree/debian/control" || what=none

# Installs what is missing, or with -s says what it would install.
apt() { # [-s]
    if [ "$what" != none ]; then
        # shellcheck disable=SC2086 # one word an option
        apt-get -q -y "$@" --no-install-recommends $profile build-dep "$tree" || return
    fi
    if [ -n "$packages" ]; then
        # shellcheck disable=SC2086 # one word a package
        apt-get -q -y "$@" --no-install-recommends install $packages
    fi
}
# The line that installs it all, the tree's path quoted for the shell.
line="${sudo}apt-get update"
test "$what" = none || line="$line && ${sudo}apt-get build-dep ${profile:+$profile }'$(
    printf '%s' "$tree" | sed "s/'/'\\\\''/g")'"
test -z "$packages" || line="$line && ${sudo}apt-get install $packages"
builds() {
    command -v cmake > /dev/null && command -v "${CXX%% *}" > /dev/null
}
CXX=${CXX:-c++}

# What is missing, by name, apt asked as this user; apt cannot find packages without lists
# (on a new system) or with lists too old. --need asks whatever SETUP says.
asks=yes
case ${SETUP:-yes} in no | 0 | off | false) asks= ;; esac
test -z "${DEB_RULES_REQUIRES_ROOT:-}" || asks=
test "$mode" != --need || asks=yes
test "$mode" != --check || ! builds || asks=
command -v apt-get > /dev/null || asks=
missing=
if [ -n "$asks" ]; then
    if said=$(apt -s 2>&1); then
        missing=$(printf '%s\n' "$said" | sed -n 's/^Inst \([^ ]*\) .*/\1/p' |
            awk '!seen[$0]++' | xargs)
    else
        missing="what apt cannot find here yet"
    fi
fi
nothing="$label: no CMake or C++ compiler here"

case $mode in
--check)
    builds || { [ -n "$root" ] && [ -n "$missing" ]; } || if [ -n "$missing" ]; then
        echo "$nothing: $line (or sudo $label)"
    else
        echo "$nothing (Debian: cmake and g++)"
    fi
    exit 0
    ;;
--need)
    test -z "$missing" || echo "$label needs $missing: $line"
    exit 0
    ;;
esac
if [ -n "$missing" ] && [ -z "$root" ]; then
    echo "$label: Debian packages missing, left out until installed: $line (or sudo $label)" >&2
elif [ -n "$missing" ]; then
    echo "$label: installing the Debian packages it needs: $missing"
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    # Where apt cannot find them, its lists are missing (a new system) or too old.
    export DEBIAN_FRONTEND=noninteractive
    apt > "$log" 2>&1 || { apt-get -q update > "$log" 2>&1 && apt > "$log" 2>&1; } || {
        cat "$log" >&2
        echo "$label: apt-get failed (above); $label SETUP=no goes on without" >&2
        exit 1
    }
fi
builds || { echo "$nothing (Debian: cmake and g++)" >&2; exit 1; }
