#!/bin/sh
# SPDX-License-Identifier: MIT
# The Makefile's own decisions, with stand-ins for cmake, ctest and apt-get that write down how
# they were called: the main build (build/, the preset default's) configured when the recipe
# runs, from the preset the first time, afterwards only with the settings asked for, whatever
# the folder's name holds; make's -j, handed to the workflows too; SETUP from the command line
# or the environment; the stops in one line, before anything is run: a TMPDIR that cannot take
# files, nothing to build with, what a target lacks, no architecture; every bare system tried;
# make dist; every target in make help. (Whose a build must be, and as whom it is built under sudo:
# make-as-root.sh.)
# Usage: make.sh SOURCE_DIR
# shellcheck source=../support/test.sh disable=SC2016 # the stand-ins' texts, as they are
. "$(dirname "$0")/../support/test.sh"
source=$1
export SETUP=no SCRATCH="$scratch"
standIns
# Each call a line: the user, the command, each argument in <>; and what the environment said.
for tool in cmake ctest apt-get; do
    cat > "$bin/$tool" << EOF
#!/bin/sh
{ printf '%s' "\$(id -un) $tool"; printf ' <%s>' "\$@"; echo; } >> "\$SCRATCH/calls"
echo "$tool|\$MAKEFLAGS|\${CMAKE_BUILD_PARALLEL_LEVEL:-}|\${CTEST_PARALLEL_LEVEL:-}" >> "\$SCRATCH/env"
while [ "\$#" -gt 0 ]; do
    test "\$1" != -B || mkdir -p "\$2"
    shift
done
EOF
done
# apt-get says a package is missing while the file apt-says is there.
echo 'test ! -e "$SCRATCH/apt-says" || echo "Inst missing-package (1 Debian:12)"' >> "$bin/apt-get"
chmod +x "$bin"/*
me=$(id -un)
build="$scratch/it's a build"

# Runs make with the arguments given, in the tree, and checks the calls it made: CALLS, the
# lines of the stand-ins' record that name cmake or ctest, or a pattern that one must match.
makes() { # CALLS MAKE_ARGUMENT...
    calls=$1
    shift
    rm -f "$scratch/calls" "$scratch/env"
    (cd "$source" && make -s "$@" CMAKE="$bin/cmake" CTEST="$bin/ctest") > "$scratch/said" 2>&1 ||
        fail "make $*: $(cat "$scratch/said")"
    got=$(grep -e ' cmake ' -e ' ctest ' "$scratch/calls" 2> /dev/null || true)
    # shellcheck disable=SC2254 # a pattern
    case $got in
    $calls) ;;
    *) fail "make $*: cmake and ctest were asked [$got], not [$calls]" ;;
    esac
}
fresh() { # [CACHE]: the build folder, new or with a cache
    rm -rf "$build"
    test -z "${1:-}" || { mkdir "$build" && : > "$build/CMakeCache.txt"; }
}

# Configured from the preset the first time, then only with what is asked for; the main
# build is build/.
fresh
makes "$me cmake <--preset> <default> <-B> <$build>" configure BUILD="$build"
fresh yes
makes "" configure BUILD="$build"
for asked in "PREFIX=/opt/a|-DCMAKE_INSTALL_PREFIX:PATH=/opt/a" \
    "BUILD_TYPE=Debug|-DCMAKE_BUILD_TYPE:STRING=Debug" \
    "CMAKE_FLAGS=-DCLOCKDRIFT_WERROR=ON|-DCLOCKDRIFT_WERROR=ON" \
    "COMPLETE=yes|-DCLOCKDRIFT_COMPLETE=ON"; do
    fresh
    makes "$me cmake <--preset> <default> <-B> <$build> <${asked#*|}>" configure \
        BUILD="$build" "${asked%%|*}"
    fresh yes
    makes "$me cmake <-S> <.> <-B> <$build> <${asked#*|}>" configure BUILD="$build" \
        "${asked%%|*}"
done
fresh yes
PREFIX="/opt/a b" makes "$me cmake <-S> <.> <-B> <$build> <-DCMAKE_INSTALL_PREFIX:PATH=/opt/a b>" \
    configure BUILD="$build"
# The main build is build/, and the preset default's: build/ and Release, as CMake reads it.
made=$(cd "$source" && make -n -s configure CMAKE="$bin/cmake" CTEST="$bin/ctest" | grep -e '--preset')
case $made in
*" --preset default -B 'build' "*) ;;
*) fail "make configure configures: $made" ;;
esac
mkdir "$scratch/presets"
cp "$source/CMakePresets.json" "$scratch/presets/"
printf 'cmake_minimum_required(VERSION 3.22)\nproject(presets NONE)\nset(%s "" CACHE STRING "")\n' \
    CMAKE_BUILD_TYPE \
    > "$scratch/presets/CMakeLists.txt"
(cd "$scratch/presets" && cmake --preset default > /dev/null) || fail "the preset default failed"
cmake -N -LA "$scratch/presets/build" | grep -qx 'CMAKE_BUILD_TYPE:[A-Z]*=Release' ||
    fail "the preset default is not Release: $(cmake -N -L "$scratch/presets/build")"
# The decision is taken when the recipe runs: a cache removed by a goal before it (make clean
# test) is configured from the preset.
printf 'forget:\n\trm -f %s/CMakeCache.txt\n' "'$scratch/forgotten'" > "$scratch/forget.mk"
mkdir "$scratch/forgotten"
: > "$scratch/forgotten/CMakeCache.txt"
makes "$me cmake <--preset> <default> <-B> <$scratch/forgotten>" -f Makefile \
    -f "$scratch/forget.mk" forget configure BUILD="$scratch/forgotten"

# make's -jN, where given, is how many jobs the builds and the tests run; JOBS only without it.
# CMake's own make is handed the number and not this make's jobserver, which it would reset.
for case in "-j3/3" "JOBS=5/5" "-j3 JOBS=5/3" "-j/5"; do
    fresh yes
    jobs=${case#*/}
    # shellcheck disable=SC2086 # one word a make argument
    JOBS=5 makes "*cmake <--build> <$build> <-j> <$jobs>*ctest*<-j> <$jobs>*" test \
        BUILD="$build" ${case%/*}
    ! grep -q '^cmake|.*jobserver' "$scratch/env" ||
        fail "make test ${case%/*}: a jobserver reached CMake's make: $(cat "$scratch/env")"
    # shellcheck disable=SC2086
    JOBS=5 makes "*cmake <--workflow> <--preset> <sanitize>" sanitize ${case%/*}
    grep -qx "cmake|.*|$jobs|$jobs" "$scratch/env" ||
        fail "make sanitize ${case%/*}: the workflow was given: $(cat "$scratch/env")"
done

# SETUP from the command line or the environment: with something missing (apt-get's stand-in
# says so), the set-up asks apt, unless SETUP says no.
: > "$scratch/apt-says"
setsUp() { # [ENV...] -- [MAKE_ARGUMENT...]: whether the set-up asked apt
    fresh yes
    rm -f "$scratch/calls"
    environment=
    while [ "$1" != -- ]; do
        environment="$environment $1"
        shift
    done
    shift
    # shellcheck disable=SC2086 # one word a variable
    (cd "$source" && env -u SETUP -u DEB_RULES_REQUIRES_ROOT $environment PATH="$bin:$PATH" \
        make -s configure BUILD="$build" CMAKE="$bin/cmake" CTEST="$bin/ctest" "$@") \
        > "$scratch/said" 2>&1 || true
    grep -q ' apt-get ' "$scratch/calls" 2> /dev/null
}
# (Without debian/, in the source tarball, there is no Build-Depends to ask apt of.)
later=
if [ -d "$source/debian" ]; then
    setsUp -- || fail "make configure did not set up: $(cat "$scratch/said")"
    for no in no 0 off false; do
        ! setsUp SETUP=$no -- || fail "SETUP=$no in the environment set up: $(cat "$scratch/said")"
        ! setsUp -- SETUP=$no || fail "make SETUP=$no set up: $(cat "$scratch/said")"
    done
else
    later="SETUP's, make package's and make test-bare's (no debian/ in $source)"
fi

# A PATH with every command of this machine's but those named, and the stand-ins, in FOLDER.
pathWithout() { # FOLDER COMMAND...
    folder=$1
    shift
    mkdir -p "$folder"
    for tool in /usr/bin/* /bin/* "$bin"/*; do
        case " $* " in
        *" ${tool##*/} "*) ;;
        *) ln -sf "$tool" "$folder/" ;;
        esac
    done
}
# Stops in one line, before any recipe: a pattern of the line; COMMAND the make run (env
# VARIABLE=VALUE... make TARGET...).
stops() { # PATTERN COMMAND...
    pattern=$1
    shift
    rm -f "$scratch/calls"
    status=0
    (cd "$source" && "$@" BUILD="$build" CMAKE="$bin/cmake" CTEST="$bin/ctest") \
        > "$scratch/raw" 2>&1 || status=$?
    # make 4.4 itself warns of a TMPDIR that is not there, before the Makefile can.
    grep -v -e '^make: TMPDIR value ' -e '^make: using default temporary' "$scratch/raw" \
        > "$scratch/said" || true
    test "$status" != 0 || fail "$* succeeded"
    if [ "$(wc -l < "$scratch/said")" != 1 ] || ! grep -q "\*\*\* $pattern  Stop\.$" \
        "$scratch/said"; then
        fail "$*: $(cat "$scratch/said")"
    fi
    ! grep -q -e ' cmake ' -e ' ctest ' "$scratch/calls" 2> /dev/null || fail "$* ran: $(cat \
        "$scratch/calls")"
}
: > "$scratch/file"
for tmp in "$scratch/none" "$scratch/file"; do
    stops "TMPDIR is $tmp, which is not a folder this user can write to: .*\." \
        env TMPDIR="$tmp" make test
done
pathWithout "$scratch/no-cmake" cmake c++ g++
for goal in all run test build; do
    stops "make $goal: no CMake or C++ compiler here (Debian: cmake and g++)\." \
        env PATH="$scratch/no-cmake" make "$goal"
done
# What a target lacks, asked of apt, with its Build-Depends: a line that installs them.
: > "$scratch/apt-says"
quoted=$(printf '%s' "$source" | sed "s/'/'\\\\''/g")
if [ -z "$later" ]; then
    stops "make package needs missing-package: .*apt-get update && .*apt-get build-dep .*\\." \
        env PATH="$bin:$PATH" make package
    grep -qF "apt-get build-dep '$quoted'" "$scratch/said" || fail "$(cat "$scratch/said")"
fi
stops "make lint needs missing-package: .*apt-get install g++ clang clang-tidy .*\\." \
    env PATH="$bin:$PATH" make lint
rm "$scratch/apt-says"
for arch in "" mips; do
    stops "name an architecture: make test-cross ARCH=<arm64|.*|s390x>\." make test-cross \
        ${arch:+ARCH=$arch}
done

# make test-bare fails when one system fails, and tries every system, with its routes.
cat > "$scratch/bare.sh" << 'EOF'
system=$1
shift 2
echo "$system: $*" >> "$SCRATCH/systems"
test "$system" != "$FAILING"
EOF
for failing in none bookworm trixie/i386; do
    test -z "$later" || break
    rm -f "$scratch/systems"
    status=0
    (cd "$source" && FAILING=$failing PATH="$bin:$PATH" make -s test-bare \
        BARE_SYSTEMS="bookworm:root trixie/i386:root,package trixie:cross-arm64" \
        TEST_BARE="sh '$scratch/bare.sh'") > "$scratch/said" 2>&1 || status=$?
    case $failing/$status in
    none/0 | bookworm/[1-9]* | trixie/i386/[1-9]*) ;;
    *) fail "make test-bare with $failing failing: exit status $status: $(cat "$scratch/said")" ;;
    esac
    test "$(sort "$scratch/systems" | xargs)" = \
        "bookworm: root trixie/i386: root package trixie: cross-arm64" ||
        fail "make test-bare tried: $(cat "$scratch/systems")"
done

# make dist writes the source tarball into the build folder, configuring and building nothing.
# shellcheck disable=SC2046 # the version and the day, a word each
set -- $(cmake -P "$source/cmake/version.cmake")
(cd "$source" && make -s dist BUILD="$scratch/dist") > "$scratch/said" 2>&1 ||
    fail "make dist: $(cat "$scratch/said")"
written=$(find "$scratch/dist" -mindepth 1 ! -name debian.tar -printf "%f\n")
test "$written" = "clockdrift_$1.orig.tar.xz" || fail "make dist wrote: $written"

# make help names every target.
targets=$(sed -n '/^\.PHONY:/,/[^\\]$/p' "$source/Makefile" | sed 's/\.PHONY://; s/\\//' | xargs)
help=$(make -s -C "$source" help)
for target in $targets; do
    printf '%s\n' "$help" | grep -q "^  make $target " || fail "make help does not name $target"
done
test -z "$later" || skip "all passed but $later"
