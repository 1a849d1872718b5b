#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into a staging tree and uses it as a user and a library consumer would.
# The stage step stages the tree in STAGE_DIR, which the other steps only read; every step
# works in a scratch folder of its own under the temporary folder, removed at the end.
# Usage: install_test.sh STEP BUILD_DIR STAGE_DIR SOURCE_DIR
set -eu
step=$1 build=$2 staged=$3 source=$4
prefix=/opt/clockdrift-test
stage=$staged/destdir$prefix
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cached() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
# lib, or lib/<multiarch> in a build configured for /usr
libdir=$(cached CMAKE_INSTALL_LIBDIR)
version=$(cached CMAKE_PROJECT_VERSION)
configured=$(cached CMAKE_INSTALL_PREFIX)

fail() {
    printf '%s\n' "$*" >&2
    exit 1
}

# The project's make is run as a user runs it from a shell, with none of the make variables of
# whoever runs the tests (make test PREFIX=/usr hands its PREFIX down in MAKEFLAGS), and
# installing no packages.
unset MAKEFLAGS MAKELEVEL MFLAGS MAKEOVERRIDES PREFIX BUILD_TYPE BUILD DESTDIR CMAKE_FLAGS
export SETUP=no

# Every file below a folder, one a line, sorted.
filesIn() {
    (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# Installs into DEST (with make install, or by any other means: cmake --install), then make
# uninstall: only the shared folders stay. With FOREIGN, files that are not the project's are
# left in its own folders first: they stay, and so do those folders.
uninstalls() {
    dest=$1 how=$2 foreign=${3:-}
    root=$dest$configured
    mkdir -p "$root/bin"
    if [ "$how" = make ]; then
        touch "$scratch/before-install"
        sleep 1
        make -s -C "$source" install BUILD="$build" DESTDIR="$dest" > /dev/null
        # Installing writes nothing into the build (as root it would leave files the user
        # cannot replace). The tests that write into the build hold a lock, so what is newer
        # there is this command's.
        written=$(find "$build" -newer "$scratch/before-install" -type f ! -path "*/Testing/*")
        test -z "$written" || fail "make install wrote into the build: $written"
    else
        DESTDIR=$dest cmake --install "$build" > /dev/null
    fi
    test -x "$root/bin/clockdrift" || fail "$how install installed no program in $root"
    if [ -n "$foreign" ]; then
        foreign="include/clockdrift/local.h $libdir/cmake/clockdrift/local.cmake"
    fi
    for file in $foreign; do
        echo "not the project's" > "$root/$file"
    done
    make -s -C "$source" uninstall BUILD="$build" DESTDIR="$dest" > /dev/null
    if [ "$how" = make ]; then
        written=$(find "$build" -newer "$scratch/before-install" -type f ! -path "*/Testing/*")
        test -z "$written" || fail "make install or uninstall wrote into the build: $written"
    fi
    left=$(filesIn "$root" | tr '\n' ' ')
    test "$left" = "$(for file in $foreign; do echo "$file"; done | LC_ALL=C sort | tr '\n' ' ')" ||
        fail "left after uninstall from $root: $left"
    for own in include/clockdrift "$libdir/cmake/clockdrift"; do
        if [ -z "$foreign" ]; then
            test ! -e "$root/$own" || fail "folder left after uninstall: $root/$own"
        fi
    done
    for shared in bin "$libdir/pkgconfig" "$libdir/cmake" share/man/man1; do
        test -d "$root/$shared" || fail "uninstall removed the shared folder $root/$shared"
    done
    if make -s -C "$source" uninstall BUILD="$build" DESTDIR="$dest" 2> /dev/null; then
        fail "a second uninstall claimed to remove something"
    fi
}

case $step in
stage)
    rm -rf "$staged"
    mkdir -p "$staged"
    DESTDIR=$staged/destdir cmake --install "$build" --prefix "$prefix"
    for f in bin/clockdrift share/man/man1/clockdrift.1 include/clockdrift/digits/digit_string.h \
        "$libdir/libclockdrift-digits.a" "$libdir/pkgconfig/clockdrift-digits.pc" \
        "$libdir/cmake/clockdrift/clockdriftConfig.cmake"; do
        test -f "$stage/$f" || fail "not installed: $f"
    done
    ;;
components)
    # Each component alone installs exactly its files: the Debian packages are split by them.
    # The CMake package and the .pc file lie beside the archive, in the build's libdir.
    type=$(cached CMAKE_BUILD_TYPE | tr '[:upper:]' '[:lower:]')
    for component in program man dev; do
        case $component in
        program) expected="bin/clockdrift" ;;
        man) expected="share/man/man1/clockdrift.1" ;;
        dev)
            expected="include/clockdrift/digits/digit_string.h
$libdir/cmake/clockdrift/clockdriftConfig.cmake
$libdir/cmake/clockdrift/clockdriftConfigVersion.cmake
$libdir/cmake/clockdrift/clockdriftTargets-${type:-noconfig}.cmake
$libdir/cmake/clockdrift/clockdriftTargets.cmake
$libdir/libclockdrift-digits.a
$libdir/pkgconfig/clockdrift-digits.pc"
            ;;
        esac
        DESTDIR=$scratch/$component cmake --install "$build" --prefix "$prefix" \
            --component "$component" > /dev/null
        got=$(filesIn "$scratch/$component$prefix")
        test "$got" = "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ||
            fail "the $component component installed: $got"
    done
    ;;
program)
    # No controlling terminal, so no keypress wait.
    out=$(printf '1\n' | setsid -w "$stage/bin/clockdrift")
    printf '%s\n' "$out" | grep -qx 'The difference in number of seconds =  12776' ||
        fail "unexpected output: $out"
    ;;
runtime)
    # The program calls nothing of the C++ runtime, and does not make the loader load it; nor
    # does the program on MPFR that the build has beside it.
    for program in "$stage/bin/clockdrift" "$build/clock/clockdrift_mpfr"; do
        test -f "$program" || continue
        needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
        test -n "$needed" || fail "readelf found no NEEDED entries in $program"
        for library in $needed; do
            case $library in
            libstdc++* | libgcc_s*) fail "$program needs $library (all: $(echo $needed))" ;;
            esac
        done
    done
    ;;
symbols)
    # Every name the archive gives the programs that link it is in the library's namespace:
    # a program may have globals of its own called carry or flag. Left aside: the weak
    # instances of the standard library's templates, which every program may have its own
    # copy of, and AddressSanitizer's markers of our globals.
    outside=$(nm -C --defined-only --extern-only "$stage/$libdir/libclockdrift-digits.a" |
        sed -n 's/^[0-9a-f]* [^WVu] //p' | grep -v -e '^clockdrift_digits::' -e '^__odr_asan\.' ||
        true)
    test -z "$outside" || fail "defined outside the namespace clockdrift_digits: $outside"
    # Nothing that exists only for the tests, the fuzz target or the benchmark to force a kind
    # of step: a consumer links what Add calls, no more.
    hooks=$(nm -C --defined-only "$stage/$libdir/libclockdrift-digits.a" |
        grep -e runnableKinds -e isRunnable -e nameOf -e stepKind || true)
    test -z "$hooks" || fail "the archive holds what the tests alone call: $hooks"
    ;;
cmake-consumer)
    cmake -S "$source/tests/consumer" -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$stage"
    cmake --build "$scratch/consumer"
    "$scratch/consumer/consumer"
    ;;
cmake-version)
    # Another major version is another library: find_package refuses it, earlier or later.
    major=${version%%.*}
    for wanted in "$((major - 1)).9" "$((major + 1)).0"; do
        if cmake -S "$source/tests/consumer" -B "$scratch/wants-$wanted" \
            -DCMAKE_PREFIX_PATH="$stage" -DCLOCKDRIFT_WANTED="$wanted" > "$scratch/log" 2>&1; then
            fail "find_package(clockdrift $wanted) took version $version"
        fi
        grep -q "clockdriftConfig.cmake, version: $version" "$scratch/log" ||
            fail "find_package(clockdrift $wanted) failed, but not for its version:" \
                "$(cat "$scratch/log")"
    done
    ;;
subdirectory-consumer)
    # The source tree added to another project: the library builds as a part of it, and
    # nothing else of ours is built, tested or installed there.
    sub=$scratch/subdirectory
    cmake -S "$source/tests/consumer" -B "$sub/build" -DCLOCKDRIFT_SOURCE="$source" > /dev/null
    cmake --build "$sub/build" > /dev/null
    "$sub/build/consumer"
    built=$(find "$sub/build/clockdrift" -type f -perm -u+x -name '*clockdrift*' -o -type f \
        -name '*_tests' -o -type f -name '*_replay')
    test -z "$built" || fail "a parent project built: $built"
    tests=$(ctest --test-dir "$sub/build" -N | sed -n 's/^Total Tests: //p')
    test "${tests:-0}" = 0 || fail "a parent project got $tests tests of ours"
    DESTDIR=$sub/staged cmake --install "$sub/build" > /dev/null
    test ! -e "$sub/staged" || fail "a parent project installs: $(cd "$sub/staged" && find .)"
    ;;
moved-consumer)
    # Staged, then moved elsewhere: the CMake package finds itself where it now is, and so
    # does the .pc file, but for a build configured for /usr, whose file names /usr.
    DESTDIR=$scratch/staged cmake --install "$build" --prefix "$prefix"
    mv "$scratch/staged$prefix" "$scratch/moved"
    cmake -S "$source/tests/consumer" -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$scratch/moved"
    cmake --build "$scratch/consumer"
    "$scratch/consumer/consumer"
    if [ "$configured" != /usr ]; then
        flags=$(PKG_CONFIG_PATH=$scratch/moved/$libdir/pkgconfig pkg-config --cflags --libs \
            clockdrift-digits)
        # shellcheck disable=SC2086 # the flags are meant to split
        c++ "$source/tests/consumer/consumer.cpp" "$source/tests/consumer/own_globals.cpp" \
            $flags -o "$scratch/consumer-pc"
        "$scratch/consumer-pc"
    fi
    ;;
pkg-config-consumer)
    pc=$stage/$libdir/pkgconfig
    modversion=$(PKG_CONFIG_PATH=$pc pkg-config --modversion clockdrift-digits)
    test "$modversion" = "$version" || fail "pkg-config --modversion gives $modversion"
    if [ "$configured" = /usr ]; then
        # Under /usr the file names /usr, so that pkg-config leaves the system folders out of
        # its flags; a staged copy is told where it is.
        grep -qx "prefix=/usr" "$pc/clockdrift-digits.pc" || fail "prefix is not /usr"
        define=--define-variable=prefix=$stage
    else
        # Elsewhere it finds its tree from where it lies, wherever the tree was installed.
        grep -qx 'prefix=${pcfiledir}/[./]*' "$pc/clockdrift-digits.pc" ||
            fail "prefix is not found from where the file lies"
        define=
    fi
    flags=$(PKG_CONFIG_PATH=$pc pkg-config $define --cflags --libs clockdrift-digits)
    case " $flags " in
    *" -lclockdrift-digits "*) ;;
    *) fail "unexpected flags: $flags" ;;
    esac
    # shellcheck disable=SC2086 # the flags are meant to split
    c++ "$source/tests/consumer/consumer.cpp" "$source/tests/consumer/own_globals.cpp" $flags \
        -o "$scratch/consumer-pc"
    "$scratch/consumer-pc"
    # shellcheck disable=SC2086
    c++ -shared -fPIC "$source/tests/consumer/plugin.cpp" $flags -o "$scratch/plugin.so"
    ;;
manpage)
    page=$build/man/clockdrift.1
    # Each checker that is here (the configure step says which is not).
    if command -v groff > /dev/null; then
        warnings=$(groff -man -ww -z "$page" 2>&1)
        test -z "$warnings" || fail "$warnings"
    fi
    if command -v mandoc > /dev/null; then
        mandoc -Tlint -W warning "$page" || fail "mandoc -Tlint found the above"
    fi
    grep -q "^\.TH CLOCKDRIFT 1 \"[0-9-]*\" \"clockdrift $version\"" "$page" ||
        fail "page is not for $version"
    ;;
uninstall)
    # make install, or cmake --install, then make uninstall: every file and every folder of
    # the project's own is gone again, and the shared folders it may have made stay, as other
    # software may use them, whatever the folders above the prefix are called.
    uninstalls "$scratch/clockdrift/destdir" make
    uninstalls "$scratch/opt/clockdrift" cmake foreign
    ;;
two-destdirs)
    # One build installed into two DESTDIRs: each uninstall removes its own tree and leaves
    # the other whole.
    for dest in one two; do
        make -s -C "$source" install BUILD="$build" DESTDIR="$scratch/$dest" > /dev/null
    done
    whole=$(filesIn "$scratch/two")
    make -s -C "$source" uninstall BUILD="$build" DESTDIR="$scratch/one" > /dev/null
    test -z "$(filesIn "$scratch/one")" || fail "left in one: $(filesIn "$scratch/one")"
    test "$(filesIn "$scratch/two")" = "$whole" || fail "uninstalling one took from two"
    test -x "$scratch/two$configured/bin/clockdrift" || fail "nothing was installed into two"
    make -s -C "$source" uninstall BUILD="$build" DESTDIR="$scratch/two" > /dev/null
    test -z "$(filesIn "$scratch/two")" || fail "left in two: $(filesIn "$scratch/two")"
    ;;
makefile)
    # Another PREFIX or BUILD_TYPE than the build has configures it again, whether on the
    # command line or in the environment; the same does not.
    other=/opt/clockdrift-other
    again() { # MAKE_ARGUMENT...: whether make would configure the build again
        make -n -C "$source" build BUILD="$build" "$@" | grep -q "configuring it again"
    }
    again PREFIX=$other || fail "make PREFIX=$other would not configure again"
    # The whole prefix is compared, not its beginning.
    again PREFIX="${configured%?}" || fail "make PREFIX=${configured%?} would not configure again"
    again PREFIX="$configured/x" || fail "make PREFIX=$configured/x would not configure again"
    PREFIX=$other again || fail "PREFIX=$other make would not configure again"
    again BUILD_TYPE=Coverage || fail "make BUILD_TYPE=Coverage would not configure again"
    ! again PREFIX="$configured" || fail "make with the configured PREFIX would configure again"
    ! again || fail "a plain make would configure again"
    # make run shows the dialogue and nothing of make's, run from a shell (not from the make
    # that may be running these tests).
    first=$(cd "$source" && printf '1\n' | make run BUILD="$build" | sed -n 1p)
    case $first in
    "This is a clock made jointly by"*) ;;
    *) fail "make run began with: $first" ;;
    esac
    # make install and make uninstall take the build's prefix, and refuse another, saying
    # what to do.
    for target in install uninstall; do
        if make -s -C "$source" "$target" BUILD="$build" DESTDIR="$scratch/refused" \
            PREFIX=$other 2> "$scratch/refused.err"; then
            fail "make $target PREFIX=$other went on with a build configured for $configured"
        fi
        grep -q "run make PREFIX=$other first" "$scratch/refused.err" ||
            fail "$(cat "$scratch/refused.err")"
    done
    test ! -e "$scratch/refused" || fail "a refused make install installed something"
    # An install that cannot be done fails make.
    if make -s -C "$source" install BUILD="$build" DESTDIR=/dev/null/x > /dev/null 2>&1; then
        fail "make install DESTDIR=/dev/null/x succeeded"
    fi
    ;;
settings)
    # A build of its own, configured only: a setting asked for once is kept when another is
    # asked for later.
    own=$scratch/build
    make -s -C "$source" configure BUILD="$own" PREFIX=/opt/kept \
        CMAKE_FLAGS=-DBUILD_TESTING=OFF > /dev/null
    make -s -C "$source" configure BUILD="$own" BUILD_TYPE=Debug > /dev/null
    grep -qx 'CMAKE_INSTALL_PREFIX:PATH=/opt/kept' "$own/CMakeCache.txt" ||
        fail "make BUILD_TYPE=Debug after make PREFIX=/opt/kept: $(grep -e _PREFIX: \
            "$own/CMakeCache.txt")"
    grep -qx 'CMAKE_BUILD_TYPE:STRING=Debug' "$own/CMakeCache.txt" ||
        fail "make BUILD_TYPE=Debug did not configure for Debug"
    ;;
*)
    fail "no step $step"
    ;;
esac
