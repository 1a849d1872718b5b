#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints, one a line, those of the named Debian packages that are not installed here: the one
# way the project asks dpkg. A package dpkg has never heard of is missing too; so is one
# removed with its configuration files kept.
# Usage: missing.sh PACKAGE...
set -eu
test "$#" -gt 0 || exit 0
# dpkg-query fails when it knows one of the names not at all, and says so on standard error:
# what decides is the status it prints for each name it knows.
known=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "$@" 2> /dev/null) || true
for package; do
    printf '%s\n' "$known" | grep -qxF "installed $package" || printf '%s\n' "$package"
done
