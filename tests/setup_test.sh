#!/bin/sh
# SPDX-License-Identifier: MIT
# cmake/setup.sh, which make run and make test call first, against stand-ins for dpkg-query,
# apt-get, apt-config and id: what it installs, asks for or leaves alone in each case. Then the
# apt-get lines of doc/install.md, held to cmake/packages.txt.
# Usage: setup_test.sh SOURCE_DIR
set -eu
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-setup.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}
list=$source/cmake/packages.txt
group() {
    awk -v group="$1" '$1 == group { $1 = ""; print }' "$list" | xargs
}
run=$(group run)
tests=$(group test)
test -n "$run" && test -n "$tests" || fail "no run or test group in $list"

# The stand-ins: dpkg-query knows the packages of $scratch/installed; apt-get writes each call
# to $scratch/calls and fails as often as $scratch/failures says; apt-config names the lists
# folder; id says $FAKE_UID.
bin=$scratch/bin
mkdir -p "$bin" "$scratch/lists"
cat > "$bin/dpkg-query" << 'EOF'
#!/bin/sh
for last; do :; done
grep -qx "$last" "$SCRATCH/installed" || exit 1
printf installed
EOF
cat > "$bin/apt-get" << 'EOF'
#!/bin/sh
echo "$*" >> "$SCRATCH/calls"
for verb; do :; done
case " $* " in
*" install "*) verb=install ;;
*" update "*) verb=update ;;
esac
failures=$(cat "$SCRATCH/failures-$verb")
if [ "$failures" -gt 0 ]; then
    echo $((failures - 1)) > "$SCRATCH/failures-$verb"
    echo "E: Failed to fetch"
    exit 100
fi
EOF
cat > "$bin/apt-config" << 'EOF'
#!/bin/sh
echo "lists='$SCRATCH/lists/'"
EOF
cat > "$bin/id" << 'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
chmod +x "$bin"/*

# One case: the user, SETUP, whether a package build is running, what is installed, whether
# apt has lists, how often apt-get install and apt-get update fail, the groups asked for; then what apt-get was asked to
# do (one call a line, options left out), the exit status and what was said.
check() { # NAME UID SETUP PACKAGE_BUILD INSTALLED LISTS FAILURES GROUPS APT_CALLS STATUS SAID
    name=$1
    printf '%s\n' $5 > "$scratch/installed"
    rm -f "$scratch/lists"/* "$scratch/calls" "$scratch/build/CMakeCache.txt"
    test "$6" = no || : > "$scratch/lists/deb.debian.org_dists_x_main_binary-amd64_Packages"
    echo "${7%/*}" > "$scratch/failures-install"
    echo "${7#*/}" > "$scratch/failures-update"
    mkdir -p "$scratch/build"
    touch -d @0 "$scratch/build/CMakeCache.txt"
    status=0
    # shellcheck disable=SC2086 # one word a group
    env PATH="$bin:$PATH" SCRATCH="$scratch" FAKE_UID="$2" SETUP="$3" \
        DEB_RULES_REQUIRES_ROOT="$4" sh "$source/cmake/setup.sh" "make test" \
        "$scratch/build" $8 > "$scratch/said" 2>&1 || status=$?
    calls=$(sed -e 's/ -[a-zA-Z-]*//g' -e 's/^ *//' "$scratch/calls" 2> /dev/null || true)
    test "$calls" = "$9" || fail "$name: apt-get was called: [$calls], not [$9]"
    test "$status" = "${10}" || fail "$name: exit status $status, not ${10}"
    if [ -z "${11}" ]; then
        test ! -s "$scratch/said" || fail "$name: said [$(cat "$scratch/said")]"
    else
        grep -q -- "${11}" "$scratch/said" || fail "$name: said [$(cat "$scratch/said")]"
    fi
    # A build already configured is configured again after an install, and only then.
    touched=no
    test -z "$(find "$scratch/build/CMakeCache.txt" -newermt @1)" || touched=yes
    expected=no
    case $status/$calls in
    0/*install*) expected=yes ;;
    esac
    test "$touched" = "$expected" || fail "$name: the build's cache touched: $touched"
}

all="$run $tests"
x="installing the Debian packages it needs"
check "all there" 0 yes "" "$all" yes 0/0 "run test" "" 0 ''
others=$(echo "$tests" | cut -d' ' -f2-)
check "root, some there" 0 yes "" "$run ${tests%% *}" yes 0/0 "run test" "install $others" 0 \
    "$x: $others$"
check "root, run alone" 0 yes "" "" yes 0/0 "run" "install $run" 0 "$x: $run$"
check "root, no lists" 0 yes "" "$run" no 0/0 "run test" "update
install $tests" 0 "$x"
check "root, old lists" 0 yes "" "$run" yes 1/0 "run test" "install $tests
update
install $tests" 0 "$x"
check "root, no mirror" 0 yes "" "$run" yes 2/0 "run test" "install $tests
update
install $tests" 1 "apt-get install failed (above); make test SETUP=no goes on without"
check "root, no lists, no mirror" 0 yes "" "$run" no 0/1 "run test" "update" 1 "Failed to fetch"
check "root, new lists, no mirror" 0 yes "" "$run" no 1/0 "run test" "update
install $tests" 1 "apt-get install failed"
check "not root" 1000 yes "" "$run" yes 0/0 "run test" "" 0 \
    "^make test: Debian packages missing; as root: apt-get install $tests (or make test SETUP=no)$"
check "SETUP=no" 0 no "" "" no 0/0 "run test" "" 0 ''
check "in a package build" 0 yes no "" no 0/0 "run test" "" 0 ''
check "no such group" 0 yes "" "" yes 0/0 "tset" "" 2 "no group tset"

# The set-up by hand in doc/install.md is the same list.
for name in run test; do
    line=$(sed -n "s/^apt-get install \([^#]*\)# $name\$/\1/p" "$source/doc/install.md" | xargs)
    test "$line" = "$(group "$name")" ||
        fail "doc/install.md gives [$line] for make $name; cmake/packages.txt [$(group "$name")]"
done
