#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints, when what LABEL (a make target) needs is missing, the one line that says what and
# installs the Debian packages that bring it; nothing when all is there. make stops with that
# line. Each need is COMMAND=PACKAGE, a command on the PATH and the package that brings it,
# or a PACKAGE that dpkg must have installed (tools/missing.sh).
# Usage: need.sh LABEL COMMAND=PACKAGE|PACKAGE...
set -eu
label=$1
shift
lacking='' packages='' wanted=''
add() { # WHAT PACKAGE
    lacking="${lacking:+$lacking, }$1"
    case " $packages " in
    *" $2 "*) ;;
    *) packages="$packages $2" ;;
    esac
}
for need; do
    case $need in
    *=*) command -v "${need%%=*}" > /dev/null || add "${need%%=*}" "${need#*=}" ;;
    *) wanted="$wanted $need" ;;
    esac
done
# shellcheck disable=SC2086 # one word a package
for package in $(sh "$(dirname "$0")/missing.sh" $wanted); do
    add "$package" "$package"
done
test -n "$lacking" || exit 0
sudo=sudo
test "$(id -u)" != 0 || sudo=
echo "$label needs $lacking: ${sudo:+$sudo }apt-get update &&" \
    "${sudo:+$sudo }apt-get install${packages}"
