#!/bin/sh
# SPDX-License-Identifier: MIT
# Every Debian package the project names is one tools/setup.sh installs, so that .ci/run sets
# a fresh machine up for every check: those the Makefile's targets name when a command is
# missing (its need calls) and those the build names when it stops without one, in any group;
# those the build leaves out for want of, in the groups make run and make test install; and
# the package of each command .ci/run runs itself, unless it is essential. A package dropped
# from the list fails here, not on the next fresh machine.
# Usage: packages.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
# dpkg's words are the C locale's here, whatever the caller's.
export LC_ALL=C
listed() { # GROUP...: the packages of those groups; of all without one
    test "$#" -gt 0 || set -- run test ci
    sh "$source/tools/packages.sh" of "$@" | xargs
}
holds() { # WHAT PACKAGES LIST
    for package in $2; do
        case " $3 " in
        *" $package "*) ;;
        *) fail "$1 names $package, which tools/packages.txt does not list" ;;
        esac
    done
}

# The Makefile: each $(call need,...) over its continued lines, its PACKAGE and COMMAND=PACKAGE
# words (but build-depends and what make computes).
needed=$(awk '/\$\(call need,/ { s = $0; while (s ~ /\\$/ && (getline line) > 0) s = s line
    s = substr(s, index(s, "$(call need,") + 12); gsub(/\\/, " ", s)
    for (i = 1; depth >= 0 && i <= length(s); i++) { c = substr(s, i, 1)
        depth += (c == "(") - (c == ")"); if (depth >= 0) args = args c }
    n = split(args, word, /[ \t]+/)
    for (i = 1; i <= n; i++) { sub(/.*=/, "", word[i])
        if (word[i] !~ /[$()]/ && word[i] != "" && word[i] != "build-depends") print word[i] }
    args = ""; depth = 0 }' "$source/Makefile" | sort -u)
test -n "$needed" || fail "no \$(call need,...) found in the Makefile"
holds "the Makefile" "$needed" "$(listed)"

# The build: "(Debian: PACKAGE and PACKAGE)" where it stops, the packages it leaves out for.
# Every CMake file of the tree's own (tools/source-files.sh: never a build's), read whole.
cmakeText=$(bash "$source/tools/source-files.sh" -z |
    grep -z -e '^CMakeLists.txt$' -e '/CMakeLists.txt$' -e '\.cmake$' |
    (cd "$source" && xargs -0 cat))
stops=$(printf '%s\n' "$cmakeText" | sed -n 's/.*(Debian: \([a-z0-9 .+-]*\)).*/\1/p' |
    tr ' ' '\n' | grep -vx 'and' | sort -u)
holds "the build" "$stops" "$(listed)"
leftOut=$(printf '%s\n' "$cmakeText" |
    sed -n -e 's/.*clockdrift_left_out(".*" \([a-z0-9.+-]*\))$/\1/p' -e 's/.*set(mpfr_package \([a-z0-9.+-]*\))$/\1/p' | sort -u)
test -n "$leftOut" || fail "no clockdrift_left_out(...) found in the build"
holds "the build's left-out list" "$leftOut" "$(listed run test)"

# .ci/run: the first command of each step (a quoted command line), after the variables set
# for it, but make.
# shellcheck disable=SC2016 # .ci/run's own words
commands=$(sed -n '/^steps /,$p' "$source/.ci/run" | grep -o '"[^"]*"' | tr -d '"' |
    awk '{ for (i = 1; i <= NF; i++) if ($i !~ /=/) { print $i; break } }' |
    grep -vxF -e '$make' -e '${cross[@]}' | sort -u)
test -n "$commands" || fail "no steps found in .ci/run"
# Where such a command is not here (a package build has none of CI's tools), its package as
# written here stands in for dpkg's answer, which it is held to where the command is here.
written="faketime:faketime"
for command in $commands; do
    tabled=$(printf '%s\n' $written | sed -n "s/^$command://p")
    if ! path=$(command -v "$command"); then
        test -n "$tabled" || fail ".ci/run runs $command, which is not here nor in this test's table"
        holds ".ci/run (running $command)" "$tabled" "$(listed)"
        continue
    fi
    # dpkg knows a file by the path its package gives, /bin or /usr/bin alike on a merged /usr.
    package=
    for file in "$path" "${path#/usr}" "/usr$path" "$(readlink -f "$path")"; do
        package=$(dpkg -S "$file" 2> /dev/null | grep -v '^diversion ' | sed -n '1s/[:,].*//p') ||
            true
        test -z "$package" || break
    done
    test -n "$package" || fail ".ci/run runs $command, which no Debian package here holds"
    test -z "$tabled" || test "$tabled" = "$package" ||
        fail "this test's table has $command in $tabled, dpkg in $package"
    test "$(dpkg-query -W -f='${Essential}' "$package")" = yes && continue
    holds ".ci/run (running $command)" "$package" "$(listed)"
done
