#!/bin/sh
# SPDX-License-Identifier: MIT
# The Makefile's own decisions, with a stand-in for cmake that writes down who called it and
# how: when a build folder is configured (when the recipe runs, from the preset, again only for
# a setting that differs), whose it must be, as whom it is configured under sudo, SETUP from
# the command line or the environment, what make test ends with, the stop with one line when
# nothing can build, both bare systems' results counted, and every target in make help.
# Usage: make_test.sh SOURCE_DIR
set -eu
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-make.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}
# make as a user runs it from a shell, with none of the make variables of whoever runs this.
unset MAKEFLAGS MAKELEVEL MFLAGS MAKEOVERRIDES PREFIX BUILD_TYPE BUILD PRESET DESTDIR CMAKE_FLAGS \
    SUDO_USER
export SETUP=no
# make's own words are the C locale's here, whatever the caller's.
export LC_ALL=C
chmod 755 "$scratch"
bin=$scratch/bin
mkdir -p "$bin"
cat > "$bin/cmake" << 'EOF'
#!/bin/sh
echo "$(id -un) $*" >> "$SCRATCH/cmake-calls"
echo "$MAKEFLAGS" >> "$SCRATCH/cmake-env"
while [ "$#" -gt 0 ]; do
    test "$1" != -B || mkdir -p "$2"
    shift
done
EOF
chmod +x "$bin/cmake"
export SCRATCH="$scratch"
build=$scratch/build

# Configures BUILD (a cache holding PREFIX and BUILD_TYPE, or none) with the make arguments
# given, and checks what cmake was asked, after the user's name.
configures() { # CACHE ASKED [MAKE_ARGUMENT...]
    cache=$1 asked=$2
    shift 2
    rm -rf "$build" "$scratch/cmake-calls"
    mkdir "$build"
    test "$cache" = none ||
        printf 'CMAKE_INSTALL_PREFIX:PATH=%s\nCMAKE_BUILD_TYPE:STRING=%s\n%s\n' "${cache%% *}" \
            "${cache#* }" "CLOCKDRIFT_WERROR:BOOL=ON" > "$build/CMakeCache.txt"
    make -s -C "$source" configure BUILD="$build" CMAKE="$bin/cmake" "$@" > "$scratch/said" 2>&1 ||
        fail "make configure $*: $(cat "$scratch/said")"
    got=$(cut -d' ' -f2- "$scratch/cmake-calls" 2> /dev/null || true)
    test "$got" = "$asked" || fail "make configure $* on [$cache]: cmake [$got], not [$asked]"
}
me=$(id -un)
again="-S $source -B $build"
first="--preset default -S $source -B $build"
configures none "$first"
configures none "$first -DCMAKE_INSTALL_PREFIX:PATH=/opt/a" PREFIX=/opt/a
configures none "$first -DCMAKE_BUILD_TYPE:STRING=Debug" BUILD_TYPE=Debug
configures "/opt/a Release" ""
configures "/opt/a Release" "" PREFIX=/opt/a
configures "/opt/a Release" "" BUILD_TYPE=Release
configures "/opt/a Release" "$again -DCMAKE_INSTALL_PREFIX:PATH=/opt/b" PREFIX=/opt/b
# The whole prefix is compared, not its beginning.
configures "/opt/ab Release" "$again -DCMAKE_INSTALL_PREFIX:PATH=/opt/a" PREFIX=/opt/a
configures "/opt/a Release" "$again -DCMAKE_INSTALL_PREFIX:PATH=/opt/a/b" PREFIX=/opt/a/b
# Only what differs is given again, so that what was asked for before is kept.
configures "/opt/a Release" "$again -DCMAKE_BUILD_TYPE:STRING=Debug" BUILD_TYPE=Debug \
    PREFIX=/opt/a
configures "/opt/a Release" "" CMAKE_FLAGS=-DCLOCKDRIFT_WERROR=ON
configures "/opt/a Release" "$again -DCLOCKDRIFT_WERROR=OFF" CMAKE_FLAGS=-DCLOCKDRIFT_WERROR=OFF
# From the environment as from the command line.
PREFIX=/opt/b configures "/opt/a Release" "$again -DCMAKE_INSTALL_PREFIX:PATH=/opt/b"
grep -qx "$build: configuring it again for -DCMAKE_INSTALL_PREFIX:PATH=/opt/b" "$scratch/said" ||
    fail "configuring again said: $(cat "$scratch/said")"

# The decision is taken when the recipe runs: a cache removed by a goal before it (make clean
# test) is configured from the preset.
printf 'forget:\n\trm -f %s/CMakeCache.txt\n' "$build" > "$scratch/forget.mk"
rm -rf "$build" "$scratch/cmake-calls"
mkdir "$build"
echo "CMAKE_INSTALL_PREFIX:PATH=/usr/local" > "$build/CMakeCache.txt"
make -s -C "$source" -f Makefile -f "$scratch/forget.mk" forget configure BUILD="$build" \
    CMAKE="$bin/cmake" > "$scratch/said" 2>&1 ||
    fail "make forget configure: $(cat "$scratch/said")"
test "$(cat "$scratch/cmake-calls" 2> /dev/null)" = "$me $first" ||
    fail "after its cache went, cmake was asked: $(cat "$scratch/cmake-calls" 2> /dev/null)"

# A build folder of someone else's: one line, and nothing configured. Under sudo, the build is
# the calling user's. (Both need root, to have a folder that belongs to another user.)
if [ "$(id -u)" = 0 ]; then
    rm -rf "$build" "$scratch/cmake-calls"
    mkdir "$build"
    chown nobody "$build"
    if make -s -C "$source" configure BUILD="$build" CMAKE="$bin/cmake" > "$scratch/said" 2>&1
    then
        fail "make configured a build that belongs to nobody"
    fi
    test ! -e "$scratch/cmake-calls" || fail "cmake ran on a build that belongs to nobody"
    grep -q "^$build belongs to nobody, not to root: remove it (sudo rm -rf $build) or" \
        "$scratch/said" || fail "on a build of nobody's: $(cat "$scratch/said")"

    rm -rf "$build" "$scratch/cmake-calls"
    chmod 777 "$scratch"
    if runuser -u nobody -- test -r "$source/tools/configure.sh"; then
        SUDO_USER=nobody make -s -C "$source" configure BUILD="$build" CMAKE="$bin/cmake" \
            > "$scratch/said" 2>&1 || fail "sudo make configure: $(cat "$scratch/said")"
        test "$(cat "$scratch/cmake-calls")" = "nobody $first" ||
            fail "under sudo cmake ran as: $(cat "$scratch/cmake-calls")"
        test "$(stat -c %U "$build")" = nobody || fail "under sudo the build belongs to root"
    else
        echo "nobody cannot read $source: the route under sudo is not tried"
    fi
    chmod 755 "$scratch"
else
    echo "not root: the build of another user's and the route under sudo are not tried"
fi

# make's -jN, where given, is how many jobs the build and the tests run; JOBS only without it.
# CMake's own make is handed the number and not this make's jobserver, which it would reset.
printf '#!/bin/sh\necho "$*" >> "$SCRATCH/ctest-calls"\n' > "$bin/ctest"
chmod +x "$bin/ctest"
for case in "-j3/3" "JOBS=5/5" "-j3 JOBS=5/3" "-j/5"; do
    rm -rf "$build" "$scratch/cmake-calls" "$scratch/ctest-calls"
    mkdir "$build"
    echo "CMAKE_INSTALL_PREFIX:PATH=/usr/local" > "$build/CMakeCache.txt"
    # shellcheck disable=SC2086 # one word a make argument
    JOBS=5 make -s -C "$source" test BUILD="$build" CMAKE="$bin/cmake" CTEST="$bin/ctest" \
        ${case%/*} > "$scratch/said" 2>&1 || fail "make test ${case%/*}: $(cat "$scratch/said")"
    jobs=${case#*/}
    grep -qx "$me --build $build -j $jobs" "$scratch/cmake-calls" ||
        fail "make test ${case%/*}: cmake was asked: $(cat "$scratch/cmake-calls")"
    grep -q -- " -j $jobs\( \|$\)" "$scratch/ctest-calls" ||
        fail "make test ${case%/*}: ctest was asked: $(cat "$scratch/ctest-calls")"
    ! grep -q -e jobserver "$scratch/said" "$scratch/cmake-env" ||
        fail "make test ${case%/*}: a jobserver reached CMake's make: $(cat "$scratch/said" \
            "$scratch/cmake-env")"
done

# SETUP from the command line or the environment: with nothing installed (a package database
# of the test's own), the set-up asks apt-get (as root) or names the packages (as anyone else),
# unless SETUP says no.
mkdir -p "$scratch/dpkg/updates"
: > "$scratch/dpkg/status"
: > "$scratch/dpkg/available"
cat > "$bin/apt-get" << 'EOF'
#!/bin/sh
echo "$*" >> "$SCRATCH/apt-calls"
EOF
chmod +x "$bin/apt-get"
setsUp() { # [ENV...] -- [MAKE_ARGUMENT...]: whether the set-up looked at the packages
    rm -rf "$build" "$scratch/apt-calls"
    mkdir "$build"
    echo "CMAKE_INSTALL_PREFIX:PATH=/usr/local" > "$build/CMakeCache.txt"
    environment=
    while [ "$1" != -- ]; do
        environment="$environment $1"
        shift
    done
    shift
    # shellcheck disable=SC2086 # one word a variable
    env -u SETUP -u DEB_RULES_REQUIRES_ROOT $environment PATH="$bin:$PATH" \
        DPKG_ADMINDIR="$scratch/dpkg" make -s \
        -C "$source" configure BUILD="$build" CMAKE="$bin/cmake" "$@" > "$scratch/said" 2>&1 ||
        true
    test -s "$scratch/apt-calls" || grep -q "Debian packages missing" "$scratch/said"
}
setsUp -- || fail "make configure did not set up: $(cat "$scratch/said")"
! setsUp SETUP=no -- || fail "SETUP=no in the environment set up: $(cat "$scratch/said")"
! setsUp -- SETUP=no || fail "make SETUP=no set up: $(cat "$scratch/said")"

# make test ends with what the build left out, every time; with COMPLETE=yes that fails it.
printf '#!/bin/sh\n' > "$bin/ctest"
chmod +x "$bin/ctest"
rm -rf "$build"
mkdir "$build"
echo "CMAKE_INSTALL_PREFIX:PATH=/usr/local" > "$build/CMakeCache.txt"
echo "left out, for want of a Debian package: a part (a-package)" > "$build/left-out.txt"
for complete in no yes; do
    status=0
    make -s -C "$source" test BUILD="$build" CMAKE="$bin/cmake" CTEST="$bin/ctest" \
        COMPLETE=$complete > "$scratch/said" 2>&1 || status=$?
    grep -qxF "left out, for want of a Debian package: a part (a-package)" "$scratch/said" ||
        fail "make test COMPLETE=$complete said: $(cat "$scratch/said")"
    case $complete/$status in
    no/0 | yes/[1-9]*) ;;
    *) fail "make test COMPLETE=$complete, with something left out: exit status $status" ;;
    esac
done

# A PATH with every command of this machine's but those named, in FOLDER.
pathWithout() { # FOLDER COMMAND...
    folder=$1
    shift
    mkdir -p "$folder"
    for tool in /usr/bin/* /bin/*; do
        case " $* " in
        *" ${tool##*/} "*) ;;
        *) ln -sf "$tool" "$folder/" ;;
        esac
    done
}
# Nothing can build: one line, before any recipe, saying what to install.
pathWithout "$scratch/no-cmake" cmake c++ g++
for goal in run test; do
    status=0
    (cd "$source" && PATH=$scratch/no-cmake make "$goal" BUILD="$build") > "$scratch/said" 2>&1 ||
        status=$?
    test "$status" != 0 || fail "make $goal without CMake succeeded"
    test "$(wc -l < "$scratch/said")" = 1 ||
        fail "make $goal without CMake said: $(cat "$scratch/said")"
    grep -q "\*\*\* make $goal: no CMake or C++ compiler here (Debian: cmake and g++)" \
        "$scratch/said" || fail "make $goal without CMake said: $(cat "$scratch/said")"
done
# Without the Debian tools make package stops, naming in one line to run them and every package
# debian/control's Build-Depends names (a package database where nothing is installed).
pathWithout "$scratch/no-dpkg-dev" dpkg-buildpackage
mkdir -p "$scratch/none/updates"
: > "$scratch/none/status"
: > "$scratch/none/available"
if (cd "$source" && PATH=$scratch/no-dpkg-dev DPKG_ADMINDIR=$scratch/none make -s package) \
    > "$scratch/said" 2>&1; then
    fail "make package succeeded without dpkg-buildpackage"
fi
# qemu-user is the step choice's on emulated x86-64 processors: amd64's alone.
qemu=
test "$(dpkg --print-architecture)" != amd64 || qemu=qemu-user
line="make package needs dpkg-buildpackage, build-essential, cmake, debhelper, groff-base,\
 libclang-rt-dev, libgtest-dev, libmpfr-dev, locales, mandoc, pkgconf${qemu:+, $qemu}: .*apt-get\
 update \&\& .*apt-get install dpkg-dev build-essential cmake debhelper groff-base\
 libclang-rt-dev libgtest-dev libmpfr-dev locales mandoc pkgconf${qemu:+ $qemu}\.  Stop\."
grep -q "\*\*\* $line$" "$scratch/said" ||
    fail "make package without dpkg-dev said: $(cat "$scratch/said")"
test "$(wc -l < "$scratch/said")" = 1 || fail "make package said: $(cat "$scratch/said")"

# make test-bare fails when one system fails, and tries every system, with its routes.
cat > "$scratch/bare.sh" << 'EOF'
system=$1
shift 2
echo "$system: $*" >> "$SCRATCH/systems"
test "$system" != "$FAILING"
EOF
for failing in none bookworm trixie/i386; do
    rm -f "$scratch/systems"
    status=0
    # need= leaves out the check for what test-bare itself needs.
    FAILING=$failing make -s -C "$source" test-bare need= \
        BARE_SYSTEMS="bookworm:root trixie/i386:root,package" TEST_BARE="sh $scratch/bare.sh" \
        > "$scratch/said" 2>&1 || status=$?
    case $failing/$status in
    none/0 | bookworm/[1-9]* | trixie/i386/[1-9]*) ;;
    *) fail "make test-bare with $failing failing: exit status $status: $(cat "$scratch/said")" ;;
    esac
    test "$(sort "$scratch/systems" | xargs)" = "bookworm: root trixie/i386: root package" ||
        fail "make test-bare tried: $(cat "$scratch/systems")"
done

# make help names every target.
targets=$(sed -n '/^\.PHONY:/,/[^\\]$/p' "$source/Makefile" | sed 's/\.PHONY://; s/\\//' | xargs)
help=$(make -s -C "$source" help)
for target in $targets; do
    printf '%s\n' "$help" | grep -q "^  make $target " || fail "make help does not name $target"
done
