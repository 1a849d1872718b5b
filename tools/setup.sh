#!/bin/sh
# SPDX-License-Identifier: MIT
# Sets this machine up for LABEL (make run, make test, .ci/run): the packages of the groups of
# packages.txt that it lacks. Root installs them, saying which in one line (apt-get update
# first without lists, and again when they are too old); anyone else gets the line to run, and
# the build goes on with what is there. Nothing is looked at with SETUP=no (0, off, false), in
# a package build or without dpkg and apt. Without CMake or a C++ compiler it stops, saying how
# to get them; --check only prints that line, when no one here can install them either.
# Usage: setup.sh [--check] LABEL GROUP...
set -eu
check=
test "$1" != --check || { check=yes && shift; }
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
    builds || { [ -n "$root" ] && [ -n "$missing" ]; } || if [ -n "$missing" ]; then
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
fi
if [ -n "$missing" ]; then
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
    # Update first where apt has no lists (a new system), else only when the lists are too old.
    eval "$(apt-config shell lists Dir::State::Lists/d)"
    updated=
    ls "${lists:-/var/lib/apt/lists}"/*_Packages* > /dev/null 2>&1 || { update && updated=yes; }
    install || { test -z "$updated" && update && install; } || {
        cat "$log" >&2
        echo "$label: apt-get install failed (above); $label SETUP=no goes on without" >&2
        exit 1
    }
fi
builds || { echo "$nothing (Debian: cmake and g++)" >&2; exit 1; }
