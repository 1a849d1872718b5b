#!/bin/sh
# SPDX-License-Identifier: MIT
# Sets this machine up for LABEL (make run, make test, .ci/run): the Debian packages of the
# named groups of packages.txt that it lacks. As root it installs them, saying which in one
# line (apt-get update first when apt has no package lists yet, and again when the lists are
# too old to install from); as anyone else it prints the one line to run and lets the build go
# on with what is there, whose configure step says what that leaves out. It looks at no
# package with SETUP=no (or 0, off, false), inside a Debian package build (whose tests have the
# Build-Depends alone) or without dpkg and apt; in every case it stops, saying how to get them,
# when there is no CMake or no C++ compiler.
# With --check it only prints that line, and only when nothing can be built: no CMake or no
# C++ compiler, and no one here to install them (make stops then, before any recipe).
# Usage: setup.sh [--check] LABEL GROUP...
set -eu
check=
if [ "$1" = --check ]; then
    check=yes
    shift
fi
label=$1
shift
packages="sh $(dirname "$0")/packages.sh"
missing=
case ${SETUP:-yes} in
no | 0 | off | false) ;;
*)
    if [ -z "${DEB_RULES_REQUIRES_ROOT:-}" ] && command -v dpkg-query > /dev/null &&
        command -v apt-get > /dev/null; then
        wanted=$($packages of "$@")
        # shellcheck disable=SC2086 # one word a package
        missing=$($packages missing $wanted | xargs)
    fi
    ;;
esac
builds() {
    command -v cmake > /dev/null && command -v "${CXX:-c++}" > /dev/null
}
nothing="$label: no CMake or C++ compiler here"
root=
test "$(id -u)" != 0 || root=yes

if [ -n "$check" ]; then
    if builds || { [ -n "$root" ] && [ -n "$missing" ]; }; then
        :
    elif [ -n "$missing" ]; then
        echo "$nothing: $($packages line "$missing") (or sudo $label)"
    else
        echo "$nothing (Debian: cmake and g++)"
    fi
    exit 0
fi
if [ -n "$missing" ] && [ -z "$root" ]; then
    echo "$label: Debian packages missing, left out until installed:" \
        "$($packages line "$missing") (or sudo $label)" >&2
    builds || exit 1
    exit 0
elif [ -n "$missing" ]; then
    echo "$label: installing the Debian packages it needs: $missing"
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    update() {
        apt-get update -q > "$log" 2>&1 || { cat "$log" >&2; exit 1; }
    }
    install() {
        # shellcheck disable=SC2086 # one word a package
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing \
            > "$log" 2>&1
    }
    # The lists, compressed or not, where this machine's apt keeps them: none on a new system.
    eval "$(apt-config shell lists Dir::State::Lists/d)"
    updated=
    if ! ls "${lists:-/var/lib/apt/lists}"/*_Packages* > /dev/null 2>&1; then
        update
        updated=yes
    fi
    # Lists left from long ago can name files the mirror no longer has.
    if ! install && { test -n "$updated" || ! { update && install; }; }; then
        cat "$log" >&2
        echo "$label: apt-get install failed (above); $label SETUP=no goes on without" >&2
        exit 1
    fi
fi
builds || { echo "$nothing (Debian: cmake and g++)" >&2; exit 1; }
