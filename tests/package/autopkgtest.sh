#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the packages' own tests (debian/tests) with autopkgtest on this machine (the null
# runner): it installs the packages make package built in OUT, runs the tests against the
# source package, and this script removes the packages again unless they were installed
# before. Installing needs root.
# Usage: autopkgtest.sh OUT
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
out=$1
test "$(id -u)" = 0 || fail "autopkgtest installs the packages on this machine: run it as root"
command -v autopkgtest > /dev/null || fail "autopkgtest is not installed (Debian: autopkgtest)"
dsc=$(ls "$out"/clockdrift_*.dsc 2> /dev/null) || fail "no packages in $out: run make package"

packages="clockdrift libclockdrift-digits-dev"
# Those not installed before: dpkg knows no status for them, or not "installed".
missing=" $(for package in $packages; do
    test "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2> /dev/null)" = installed ||
        echo "$package"
done | xargs) "
status=0
autopkgtest "$out"/clockdrift_*.deb "$out"/libclockdrift-digits-dev_*.deb "$dsc" -- null ||
    status=$?
for pkg in $packages; do
    case $missing in
    *" $pkg "*) dpkg --purge "$pkg" > /dev/null 2>&1 || true ;;
    esac
done
test "$status" = 0 || fail "autopkgtest failed ($status)"
