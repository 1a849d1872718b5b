#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/mirror.sh, the mirror and the security mirror the bare systems and the riscv64 sysroot
# are made from, read by the real apt from sources of the test's own (APT_CONFIG), in either
# format, with no lists downloaded: each suite found, and a missing one said.
# Usage: mirror.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
release=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
root=$scratch/root
mkdir -p "$root/etc/apt/sources.list.d" "$root/etc/apt/apt.conf.d" "$root/var/lib/apt/lists"
printf 'Dir "%s/";\n' "$root" > "$scratch/apt.conf"
export APT_CONFIG="$scratch/apt.conf"

sources() { # ONE_LINE_FORMAT DEB822_FORMAT
    printf '%b' "$1" > "$root/etc/apt/sources.list"
    printf '%b' "$2" > "$root/etc/apt/sources.list.d/debian.sources"
}
check() { # NAME ARGUMENT STATUS PRINTED SAID
    status=0
    printed=$(sh "$source/tools/mirror.sh" ${2:+"$2"} 2> "$scratch/said") || status=$?
    test "$status" = "$3" || fail "$1: exit status $status, not $3: $(cat "$scratch/said")"
    test "$printed" = "$4" || fail "$1: mirror.sh $2 printed [$printed], not [$4]"
    if [ -z "$5" ]; then
        test ! -s "$scratch/said" || fail "$1: said [$(cat "$scratch/said")]"
    else
        grep -q -- "$5" "$scratch/said" || fail "$1: said [$(cat "$scratch/said")], not $5"
    fi
}

main=http://mirror.example/debian security=http://security.example/debian-security
other="deb http://other.example/debian sid main\n"
sources "$other" "Types: deb\nURIs: $main/\nSuites: $release $release-updates\nComponents: main
\nTypes: deb\nURIs: $security\nSuites: $release-security\nComponents: main\n"
check "deb822" "" 0 "$main" ""
check "deb822, security" security 0 "$security" ""
sources "${other}deb $main $release main\ndeb $security/ $release-security main\n" ""
check "one line" "" 0 "$main" ""
check "one line, security" security 0 "$security" ""
sources "deb-src $main $release main\ndeb $main $release main\n" ""
check "no security" security 0 "" "no source for $release-security"
sources "$other" ""
check "no source" "" 1 "" "no source for $release here"
