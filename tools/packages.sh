#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian packages the project uses, the one reader of packages.txt and the one way it
# asks dpkg, a package a line:
#   of GROUP...      the packages of those groups of packages.txt; the group cross is a cross
#                    compiler for each row of architectures.txt
#   build-depends    what a package build with its tests needs here: build-essential, which
#                    dpkg-buildpackage takes for granted, and what debian/control's
#                    Build-Depends names for this architecture (the first of alternatives,
#                    without versions or profiles; debhelper-compat is debhelper's)
#   missing PACKAGE...  those not installed: never heard of, or removed with their
#                    configuration files kept, is missing too
#   line PACKAGE...  the one line that installs them, through sudo but as root
set -eu
here=$(dirname "$0")
verb=$1
shift
case $verb in
of)
    for group; do
        if [ "$group" = cross ]; then
            sh "$here/architectures.sh" triplet | sed 's/^/g++-/'
            continue
        fi
        awk -v group="$group" '$1 == group { for (i = 2; i <= NF; i++) print $i; found = 1 }
            END { exit !found }' "$here/packages.txt" ||
            { echo "packages.sh: no group $group in $here/packages.txt" >&2; exit 2; }
    done
    ;;
build-depends)
    echo build-essential
    awk '/^Build-Depends(-Arch|-Indep)?:/ { sub(/^[^:]*:/, ""); on = 1; print; next }
        on && /^[ \t]/ { print; next } { on = 0 }' "$here/../debian/control" | tr ',' '\n' |
        awk -v arch="$(dpkg --print-architecture 2> /dev/null || echo none)" '
            { sub(/\|.*/, "") }
            /\[/ { archs = $0; sub(/.*\[/, "", archs); sub(/\].*/, "", archs)
                   if (index(" " archs " ", " " arch " ") == 0) next }
            { sub(/[[(<].*/, ""); sub(/:[a-z]+/, ""); gsub(/[ \t]/, "")
              if ($0 == "debhelper-compat") $0 = "debhelper"
              if ($0 != "") print }'
    ;;
missing)
    test "$#" -gt 0 || exit 0
    # dpkg-query fails when it knows one of the names not at all, and says so on standard
    # error: what decides is the status it prints for each name it knows.
    known=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "$@" 2> /dev/null) || true
    for package; do
        printf '%s\n' "$known" | grep -qxF "installed $package" || printf '%s\n' "$package"
    done
    ;;
line)
    sudo="sudo "
    test "$(id -u)" != 0 || sudo=
    echo "${sudo}apt-get update && ${sudo}apt-get install $*"
    ;;
*)
    echo "packages.sh: no verb $verb" >&2
    exit 2
    ;;
esac
