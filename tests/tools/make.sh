#!/bin/sh
# SPDX-License-Identifier: MIT
# The Makefile's own decisions, with stand-ins for cmake and ctest that write down how they
# were called: the main build (build/, Release) configured when the recipe runs, from the
# preset, again only for a setting that differs; make's -j; SETUP from the command line or the
# environment; what make test ends with; the stop with one line when nothing can build or make
# package lacks a package; every bare system's result counted; every target in make help.
# (Whose a build must be, and as whom it is built under sudo: make-as-root.sh.)
# Usage: make.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
# make as a user runs it from a shell, with none of the make variables of whoever runs this.
unset MAKEFLAGS MAKELEVEL MFLAGS MAKEOVERRIDES PREFIX BUILD_TYPE BUILD PRESET DESTDIR CMAKE_FLAGS \
    SUDO_USER JOBS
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
# The main build is build/ (the README's path), and Release, whatever builds it.
made=$(make -n -s -C "$source" configure CMAKE="$bin/cmake" | grep 'configure\.sh')
case $made in
*"configure.sh default 'build' "*) ;;
*) fail "make configure configures: $made" ;;
esac
# shellcheck disable=SC2016 # the preset's own words
grep -qF '"binaryDir": "${sourceDir}/build", "cacheVariables": {"CMAKE_BUILD_TYPE": "Release"}' \
    "$source/CMakePresets.json" || fail "the default preset is not build/ and Release"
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

# make's -jN, where given, is how many jobs the build and the tests run; JOBS only without it.
# CMake's own make is handed the number and not this make's jobserver, which it would reset.
# shellcheck disable=SC2016 # the stand-in's own words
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
for no in no 0 off false; do
    ! setsUp SETUP=$no -- || fail "SETUP=$no in the environment set up: $(cat "$scratch/said")"
    ! setsUp -- SETUP=$no || fail "make SETUP=$no set up: $(cat "$scratch/said")"
done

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
for goal in all run test build; do
    status=0
    # shellcheck disable=SC2046 # no goal for all
    (cd "$source" && PATH=$scratch/no-cmake make $(test "$goal" = all || echo "$goal") \
        BUILD="$build") > "$scratch/said" 2>&1 || status=$?
    test "$status" != 0 || fail "make $goal without CMake succeeded"
    if [ "$(wc -l < "$scratch/said")" != 1 ] || ! grep -q \
        "\*\*\* make $goal: no CMake or C++ compiler here (Debian: cmake and g++)" "$scratch/said"
    then
        fail "make $goal without CMake said: $(cat "$scratch/said")"
    fi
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
if [ "$(dpkg --print-architecture)" = amd64 ]; then
    qemu="qemu-user"
fi
line="make package needs dpkg-buildpackage, build-essential, cmake, debhelper, groff-base,\
 libclang-rt-dev, libgtest-dev, libmpfr-dev, libsimde-dev, locales, mandoc, pkgconf,\
${qemu:+ $qemu,} strace: .*apt-get update \&\& .*apt-get install dpkg-dev build-essential cmake\
 debhelper groff-base libclang-rt-dev libgtest-dev libmpfr-dev libsimde-dev locales mandoc\
 pkgconf${qemu:+ $qemu} strace\.  Stop\."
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

# make test-cross holds the cross build's tests to this machine's build's. (need= leaves out the
# check for the cross compiler and qemu.)
made=$(make -n -s -C "$source" test-cross ARCH=arm64 need= 2>&1)
case $made in
*"sh tests/cross/run.sh 'build' build-arm64 arm64 -j "*) ;;
*) fail "make test-cross ARCH=arm64 runs: $made" ;;
esac
