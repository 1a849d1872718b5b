#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints, when what LABEL (a make target) needs is missing, the one line that says what and
# installs the Debian packages that bring it; nothing when all is there. make stops with that
# line. A need is COMMAND=PACKAGE, a command on the PATH and the package that brings it; a
# PACKAGE that dpkg must have installed; or build-depends, each package a package build needs.
# Usage: need.sh LABEL NEED...
set -eu
label=$1
shift
packages="sh $(dirname "$0")/packages.sh"
lacking='' wanted='' installing=''
for need; do
    case $need in
    *=*) command -v "${need%%=*}" > /dev/null || lacking="$lacking ${need%%=*}:${need#*=}" ;;
    build-depends) wanted="$wanted $($packages build-depends | xargs)" ;;
    *) wanted="$wanted $need" ;;
    esac
done
# shellcheck disable=SC2086 # one word a package
for package in $($packages missing $wanted); do
    lacking="$lacking $package:$package"
done
test -n "$lacking" || exit 0
for pair in $lacking; do
    case " $installing " in
    *" ${pair#*:} "*) ;;
    *) installing="$installing ${pair#*:}" ;;
    esac
done
# shellcheck disable=SC2086
echo "$label needs $(printf '%s\n' $lacking | sed 's/:.*//' | paste -sd, | sed 's/,/, /g'):" \
    "$($packages line $installing)"
