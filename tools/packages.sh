#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian packages the project uses: the one reader of packages.txt and Build-Depends, the
# one way to ask dpkg, the one maker of the apt-get line.
#   of GROUP...        the packages of those groups, a line each; the group cross is a cross
#                      compiler for each row of architectures.txt
#   build-depends      what a package build with its tests needs here: build-essential, and
#                      what Build-Depends names for this architecture (the first alternative;
#                      debhelper-compat is debhelper's)
#   missing PACKAGE... those not installed (unknown to dpkg, or removed but for its conffiles)
#   line PACKAGE...    the one line that installs them, through sudo but as root
#   need LABEL NEED... what LABEL (a make target) lacks and that line, in one, for make to stop
#                      with, or nothing: a NEED is COMMAND=PACKAGE (the command on the PATH), a
#                      PACKAGE installed, or build-depends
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
    # dpkg-query fails on a name it has never heard of: what decides is the status it prints
    # for each name it knows.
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
need)
    label=$1
    shift
    # What is lacking, a line each: the command or package, and the package that brings it.
    found=$(for need; do
        case $need in
        *=*) command -v "${need%%=*}" > /dev/null || echo "${need%%=*} ${need#*=}" ;;
        build-depends) sh "$0" build-depends | xargs sh "$0" missing | sed 's/.*/& &/' ;;
        *) sh "$0" missing "$need" | sed 's/.*/& &/' ;;
        esac
    done)
    lacking=$(printf '%s\n' "$found" | cut -d' ' -f1 | paste -sd, | sed 's/,/, /g')
    installing=$(printf '%s\n' "$found" | cut -d' ' -f2 | awk '!seen[$0]++' | xargs)
    test -z "$lacking" || echo "$label needs $lacking: $(sh "$0" line "$installing")"
    ;;
*)
    echo "packages.sh: no verb $verb" >&2
    exit 2
    ;;
esac
