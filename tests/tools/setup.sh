#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/setup.sh, which make and .ci/run call first, and tools/packages.sh, the one way it
# reads the package list and asks dpkg: what they install, ask for or leave alone in each
# case. dpkg-query and apt-config are the real ones, reading a package database and an apt
# configuration of the test's own (DPKG_ADMINDIR, APT_CONFIG); apt-get and id are stand-ins
# that answer according to their arguments. Then the apt-get lines of doc/install.md.
# Usage: setup.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
packages() {
    sh "$source/tools/packages.sh" "$@"
}
run="g++ cmake make pkgconf libmpfr-dev"
tests="libgtest-dev groff-base mandoc locales qemu-user libclang-rt-dev libsimde-dev"
tests="$tests strace xz-utils"
compilers="g++-aarch64-linux-gnu g++-arm-linux-gnueabi g++-arm-linux-gnueabihf g++-i686-linux-gnu
g++-mips64el-linux-gnuabi64 g++-mipsel-linux-gnu g++-powerpc64le-linux-gnu g++-riscv64-linux-gnu
g++-s390x-linux-gnu"
for group in "run:$run" "test:$tests" "cross:$compilers" "run test:$run $tests"; do
    # shellcheck disable=SC2086 # one word a group
    got=$(packages of ${group%%:*} | xargs)
    # shellcheck disable=SC2086,SC2116 # the list in one line
    test "$got" = "$(echo ${group#*:})" || fail "packages.sh of ${group%%:*} gave [$got]"
done

# A package database: each package given is installed, with the status given after a slash.
database() { # PACKAGE[/STATUS]...
    rm -rf "$scratch/dpkg"
    mkdir -p "$scratch/dpkg/updates"
    : > "$scratch/dpkg/available"
    for entry; do
        status=${entry#*/}
        test "$status" != "$entry" || status="install ok installed"
        printf 'Package: %s\nStatus: %s\nMaintainer: m\nArchitecture: all\nVersion: 1\n' \
            "${entry%%/*}" "$status"
        printf 'Description: d\n\n'
    done > "$scratch/dpkg/status"
}
export DPKG_ADMINDIR="$scratch/dpkg"

# The one way to ask: installed, removed with its configuration kept, half configured, unknown,
# and two whose names are in others' (at the start, within).
database a b/"deinstall ok config-files" c/"install ok half-configured" d ef libf-dev
got=$(packages missing a b c d e ef f libf-dev | xargs)
test "$got" = "b c e f" || fail "packages.sh missing a b c d e ef f libf-dev gave [$got]"
test -z "$(packages missing)" || fail "packages.sh missing with no package named one"

# apt's configuration: its folders below a root of the test's own, the lists given relatively,
# as apt's defaults are, so that only the configured path finds them.
root=$scratch/root
mkdir -p "$root/etc/apt/apt.conf.d" "$root/var/lib/apt/lists" "$scratch/elsewhere/lists"
printf 'Dir "%s/";\nDir::State "var/lib/apt/";\nDir::State::Lists "lists/";\n' "$root" \
    > "$scratch/apt.conf"
export APT_CONFIG="$scratch/apt.conf"

# The stand-ins: apt-get writes each call to $scratch/calls, its verb and its packages, and
# fails as often as $scratch/failures-<verb> says; id says $FAKE_UID.
bin=$scratch/bin
mkdir -p "$bin"
cat > "$bin/apt-get" << 'EOF'
#!/bin/sh
verb= packages=
for word; do
    case $word in
    -*) ;;
    update | install) verb=$word ;;
    *) test -n "$verb" || { echo "apt-get stand-in: no verb in: $*" >&2; exit 100; }
       packages="$packages $word" ;;
    esac
done
echo "$verb$packages" >> "$SCRATCH/calls"
failures=$(cat "$SCRATCH/failures-$verb")
if [ "$failures" -gt 0 ]; then
    echo $((failures - 1)) > "$SCRATCH/failures-$verb"
    echo "E: Failed to fetch"
    exit 100
fi
EOF
cat > "$bin/id" << 'EOF'
#!/bin/sh
case $1 in
-u) echo "$FAKE_UID" ;;
*) echo "id stand-in: $*" >&2; exit 1 ;;
esac
EOF
chmod +x "$bin"/*
# A PATH without CMake or a C++ compiler: every other command of this machine's.
bare=$scratch/bare
mkdir -p "$bare"
for tool in /usr/bin/* /bin/*; do
    case ${tool##*/} in
    cmake | c++ | g++) ;;
    *) ln -sf "$tool" "$bare/" ;;
    esac
done

# One case: the user, SETUP, whether a package build is running, what is installed, what apt's
# lists folder holds, how often apt-get install and apt-get update fail, the compilers, the
# arguments ([--check] LABEL: GROUP...); then what apt-get and dpkg were asked to do (one call
# a line), the exit status and what was said (a pattern; empty: nothing at all).
check() { # NAME UID SETUP PACKAGE_BUILD INSTALLED LISTS FAILURES TOOLS GROUPS CALLS STATUS SAID
    name=$1
    # shellcheck disable=SC2086 # one word a package
    database $5
    rm -f "$root/var/lib/apt/lists"/* "$scratch/elsewhere/lists"/* "$scratch/calls"
    list_name=deb.debian.org_debian_dists_stable_main_binary-amd64_
    for list in $6; do
        : > "$root/var/lib/apt/lists/$list_name$list"
    done
    # The opposite where a path taken relative to the working folder would look.
    test -n "$6" || : > "$scratch/elsewhere/lists/${list_name}Packages"
    echo "${7%/*}" > "$scratch/failures-install"
    echo "${7#*/}" > "$scratch/failures-update"
    path=$bin:$PATH
    test "$8" = compilers || path=$bin:$bare
    status=0
    option=
    label=${9%%: *}
    case $label in
    --check\ *) option=--check label=${label#--check } ;;
    esac
    # shellcheck disable=SC2086 # one word a group
    (cd "$scratch/elsewhere" && env PATH="$path" SCRATCH="$scratch" FAKE_UID="$2" SETUP="$3" \
        DEB_RULES_REQUIRES_ROOT="$4" sh "$source/tools/setup.sh" $option "$label" ${9#*: }) \
        > "$scratch/said" 2>&1 || status=$?
    calls=$(cat "$scratch/calls" 2> /dev/null || true)
    test "$calls" = "${10}" || fail "$name: apt-get and dpkg were asked: [$calls], not [${10}]"
    test "$status" = "${11}" || fail "$name: exit status $status, not ${11}: $(cat "$scratch/said")"
    if [ -z "${12}" ]; then
        test ! -s "$scratch/said" || fail "$name: said [$(cat "$scratch/said")]"
    else
        grep -qx -- "${12}" "$scratch/said" || fail "$name: said [$(cat "$scratch/said")]"
    fi
}

all="$run $tests"
others=$(echo "$tests" | cut -d' ' -f2-)
first=${tests%% *}
x="make test: installing the Debian packages it needs"
sudo="sudo apt-get update \&\& sudo apt-get install"
c=compilers
check "all there" 0 yes "" "$all" Packages 0/0 $c "make test: run test" "" 0 ''
check "root, some there" 0 yes "" "$run $first" Packages.lz4 0/0 $c "make test: run test" \
    "install $others" 0 "$x: $others"
check "root, run alone" 0 yes "" "" Packages.xz 0/0 $c "make run: run" "install $run" 0 \
    "make run: installing the Debian packages it needs: $run"
check "root, no lists" 0 yes "" "$run" "" 0/0 $c "make test: run test" "update
install $tests" 0 "$x: $tests"
check "root, lists of another kind" 0 yes "" "$run" "Release" 0/0 $c "make test: run test" \
    "update
install $tests" 0 "$x: $tests"
check "root, old lists" 0 yes "" "$run" Packages.lz4 1/0 $c "make test: run test" "install $tests
update
install $tests" 0 "$x: $tests"
check "root, no mirror" 0 yes "" "$run" Packages 2/0 $c "make test: run test" "install $tests
update
install $tests" 1 "make test: apt-get install failed (above); make test SETUP=no goes on without"
check "root, no lists, no mirror" 0 yes "" "$run" "" 0/1 $c "make test: run test" "update" 1 \
    "E: Failed to fetch"
check "root, new lists, no mirror" 0 yes "" "$run" "" 1/0 $c "make test: run test" "update
install $tests" 1 "make test: apt-get install failed (above); make test SETUP=no goes on without"
check "root, no compiler yet" 0 yes "" "" Packages 0/0 none "make run: run" "install $run" 1 \
    "make run: no CMake or C++ compiler here (Debian: cmake and g++)"
check "not root" 1000 yes "" "$run" Packages 0/0 $c "make test: run test" "" 0 \
    "make test: Debian packages missing, left out until installed: $sudo $tests (or sudo make test)"
check "not root, no compiler" 1000 yes "" "" Packages 0/0 none "make run: run" "" 1 \
    "make run: Debian packages missing, left out until installed: $sudo $run (or sudo make run)"
for no in no 0 off false; do
    check "SETUP=$no" 0 $no "" "" "" 0/0 $c "make test: run test" "" 0 ''
done
check "SETUP=no, no compiler" 0 no "" "" "" 0/0 none "make run: run" "" 1 \
    "make run: no CMake or C++ compiler here (Debian: cmake and g++)"
check "in a package build" 0 yes no "" "" 0/0 $c "make test: run test" "" 0 ''
check "no such group" 0 yes "" "" Packages 0/0 $c "make test: tset" "" 2 \
    "packages.sh: no group tset in .*"

# Before any recipe, make asks only whether it can build at all: a line when it cannot and no
# one here can install what it needs, printed on standard output for make to stop with.
check "check, can build" 1000 yes "" "" Packages 0/0 $c "--check make run: run" "" 0 ''
check "check, not root" 1000 yes "" "" Packages 0/0 none "--check make run: run" "" 0 \
    "make run: no CMake or C++ compiler here: $sudo $run (or sudo make run)"
check "check, root installs" 0 yes "" "" Packages 0/0 none "--check make run: run" "" 0 ''
check "check, SETUP=no" 0 no "" "" Packages 0/0 none "--check make run: run" "" 0 \
    "make run: no CMake or C++ compiler here (Debian: cmake and g++)"

# The cross compilers: one for each row of the architectures' table.
# shellcheck disable=SC2116,SC2086 # the compilers in one line
compilers=$(echo $compilers)
check "cross, as root" 0 yes "" "$run" Packages 0/0 $c "ci: cross" "install $compilers" 0 \
    "ci: installing the Debian packages it needs: $compilers"
# The line to install: through sudo but as root.
for uid in 0/ 1000/"sudo "; do
    got=$(PATH="$bin:$PATH" FAKE_UID="${uid%/*}" packages line a b)
    test "$got" = "${uid#*/}apt-get update && ${uid#*/}apt-get install a b" ||
        fail "packages.sh line a b as ${uid%/*} gave [$got]"
done

# The set-up by hand in doc/install.md is the same list.
for name in run test; do
    line=$(sed -n "s/^sudo apt-get install \([^#]*\)# $name\$/\1/p" "$source/doc/install.md" |
        xargs)
    test "$line" = "$(packages of "$name" | xargs)" ||
        fail "doc/install.md gives [$line] for make $name"
done
