#!/bin/sh
# SPDX-License-Identifier: MIT
# Sets the machine up for LABEL (make run, make test, .ci/run): what debian/control's
# Build-Depends name (apt-get build-dep; for run, with the profile nocheck) and the PACKAGEs, if
# missing. Root installs them; anyone else gets the line to run, and the build goes on with what
# is there. Nothing is looked at with SETUP=no (0, off, false), in a package build or without
# apt. Without CMake or a compiler it stops, saying how to get them. For make to stop with:
# --check prints that line, if no one can install them; --need what LABEL lacks, and the line.
# Usage: setup.sh [--check|--need] LABEL run|test|none [PACKAGE...]
set -eu
export LC_ALL=C
mode=
case $1 in --check | --need) mode=$1 && shift ;; esac
label=$1 what=$2
shift 2
packages=$* tree=$(cd "$(dirname "$0")/.." && pwd) sudo="sudo " profile=
test "$(id -u)" != 0 || sudo=
test "$what" != run || profile="-P nocheck"
test -f "$tree/debian/control" || what=none
# Installs what is missing, or with -s only says what it would.
apt() { # [-s]
    # shellcheck disable=SC2086 # one word an option or a package
    { test "$what" = none || apt-get -q -y "$@" --no-install-recommends $profile build-dep \
        "$tree"; } && { test -z "$packages" || apt-get -q -y "$@" --no-install-recommends \
        install $packages; }
}
line="${sudo}apt-get update"
test "$what" = none || line="$line && ${sudo}apt-get build-dep ${profile:+$profile }'$(
    printf '%s' "$tree" | sed "s/'/'\\\\''/g")'"
test -z "$packages" || line="$line && ${sudo}apt-get install $packages"
cxx=${CXX:-c++}
builds() { command -v cmake > /dev/null && command -v "${cxx%% *}" > /dev/null; }
nothing="$label: no CMake or C++ compiler here"

asks=yes
case ${SETUP:-yes}/${DEB_RULES_REQUIRES_ROOT:-} in no/* | 0/* | off/* | false/* | */?*) asks= ;; esac
test "$mode" != --need || asks=yes
test "$mode" != --check || ! builds || asks=
command -v apt-get > /dev/null || asks=
missing=
if [ -n "$asks" ]; then
    # apt cannot find packages without lists (a new system), or with lists too old.
    missing="what apt cannot find here yet"
    if said=$(apt -s 2>&1); then
        # What apt would install new (an upgrade names the version installed, in brackets).
        missing=$(printf '%s\n' "$said" | sed -n 's/^Inst \([^ ]*\) (.*/\1/p' |
            awk '!seen[$0]++' | xargs)
    fi
fi
if [ "$mode" = --need ]; then
    test -z "$missing" || echo "$label needs $missing: $line"
elif [ "$mode" = --check ] && ! builds && { [ -n "$sudo" ] || [ -z "$missing" ]; }; then
    test -z "$missing" && echo "$nothing (Debian: cmake and g++)" ||
        echo "$nothing: $line (or sudo $label)"
elif [ "$mode" = --check ]; then
    :
elif [ -n "$missing" ] && [ -n "$sudo" ]; then
    echo "$label: Debian packages missing, left out until installed: $line (or sudo $label)" >&2
elif [ -n "$missing" ]; then
    echo "$label: installing the Debian packages it needs: $missing"
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    export DEBIAN_FRONTEND=noninteractive
    apt > "$log" 2>&1 || { apt-get -q update > "$log" 2>&1 && apt > "$log" 2>&1; } || {
        cat "$log" >&2
        echo "$label: apt-get failed (above); $label SETUP=no goes on without" >&2
        exit 1
    }
fi
test -n "$mode" || builds || { echo "$nothing (Debian: cmake and g++)" >&2; exit 1; }
