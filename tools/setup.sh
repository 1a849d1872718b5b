#!/bin/sh
# SPDX-License-Identifier: MIT
# Sets this machine up for LABEL (make run, make test, .ci/run): the Debian packages of the
# named groups of packages.txt that it lacks. The group cross is a cross compiler for each row
# of architectures.txt, with the architectures whose sysroot comes through this machine's apt
# added to dpkg's. As root it installs them, saying which in one line (apt-get update first
# when apt has no package lists yet, and again when the lists are too old to install from); as
# anyone else it prints the one line to run and lets the build go on with what is there, whose
# configure step says what that leaves out. It looks at no package with SETUP=no, inside a
# Debian package build (whose tests have the Build-Depends alone) or without dpkg and apt; in
# every case it stops, saying how to get them, when there is no CMake or no C++ compiler.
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
here=$(dirname "$0")
release=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)

packagesOf() { # GROUP
    if [ "$1" = cross ]; then
        awk '!/^#/ { print "g++-" $3 }' "$here/architectures.txt"
        return
    fi
    awk -v group="$1" '$1 == group { $1 = ""; print }' "$here/packages.txt" | grep . ||
        { echo "setup.sh: no group $1 in $here/packages.txt" >&2; exit 2; }
}

# The foreign architectures the cross sysroots need dpkg to know (sysroot.sh).
architecturesOf() { # GROUP
    test "$1" = cross || return 0
    awk -v release="$release" '!/^#/ && $6 == release { print $1 }' "$here/architectures.txt"
}

looks=yes
case ${SETUP:-yes} in
no | 0 | off | false) looks= ;;
esac
test -z "${DEB_RULES_REQUIRES_ROOT:-}" || looks=
command -v dpkg-query > /dev/null && command -v apt-get > /dev/null || looks=

missing='' added=''
if [ -n "$looks" ]; then
    wanted='' architectures=''
    for group; do
        wanted="$wanted $(packagesOf "$group")"
        architectures="$architectures $(architecturesOf "$group")"
    done
    # shellcheck disable=SC2086 # one word a package
    missing=$(sh "$here/missing.sh" $wanted | xargs)
    known=" $(dpkg --print-foreign-architectures | xargs) "
    for architecture in $architectures; do
        case $known in
        *" $architecture "*) ;;
        *) added="$added $architecture" ;;
        esac
    done
    added=${added# }
fi

# As anyone else: the line to run.
sudoLine() {
    line=
    for architecture in $added; do
        line="${line}sudo dpkg --add-architecture $architecture && "
    done
    line="${line}sudo apt-get update"
    test -z "$missing" || line="$line && sudo apt-get install $missing"
    printf '%s' "$line"
}

builds() {
    command -v cmake > /dev/null && command -v "${CXX:-c++}" > /dev/null
}
if [ -n "$check" ]; then
    if builds || { [ "$(id -u)" = 0 ] && [ -n "$missing" ]; }; then
        exit 0
    elif [ -n "$missing" ]; then
        echo "$label: no CMake or C++ compiler here: $(sudoLine) (or sudo $label)"
    else
        echo "$label: no CMake or C++ compiler here (Debian: cmake and g++)"
    fi
    exit 0
fi

if [ "$(id -u)" != 0 ] && [ -n "$missing$added" ]; then
    echo "$label: Debian packages missing, left out until installed: $(sudoLine)" \
        "(or sudo $label)" >&2
    builds || exit 1
    exit 0
fi

if [ -n "$missing$added" ]; then
    for architecture in $added; do
        dpkg --add-architecture "$architecture"
    done
    echo "$label: installing the Debian packages it needs: ${missing:-none}${added:+, for \
the architectures added: $added}"
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    update() {
        apt-get update -q > "$log" 2>&1 || { cat "$log" >&2; exit 1; }
    }
    install() {
        test -n "$missing" || return 0
        # shellcheck disable=SC2086 # one word a package
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing \
            > "$log" 2>&1
    }
    # The lists, compressed or not, where this machine's apt keeps them; a new architecture
    # has none until apt-get update.
    eval "$(apt-config shell lists Dir::State::Lists/d)"
    updated=
    haveLists=
    for file in "${lists:-/var/lib/apt/lists}"/*_Packages*; do
        test ! -e "$file" || haveLists=yes
    done
    if [ -n "$added" ] || [ -z "$haveLists" ]; then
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

builds || { echo "$label: no CMake or C++ compiler here (Debian: cmake and g++)" >&2; exit 1; }
