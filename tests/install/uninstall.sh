#!/bin/sh
# SPDX-License-Identifier: MIT
# make uninstall after make install or cmake --install.
# Usage: uninstall.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# Installs into DEST (with make install, or by any other means: cmake --install), then make
# uninstall: only the shared folders stay. With FOREIGN, files that are not the project's are
# left in its own folders first: they stay, and so do those folders. What a build writes newer
# than the install began, but CTest's records, the other steps' folders and the tests'
# stand-ins, never entered, as their scratch folders come and go.
newerInBuild() {
    find "$build" \( -path "$build/Testing" -o -path "$build/tests/install" -o \
        -name 'stand-ins.*' \) -prune -o \
        -newer "$scratch/before-install" -type f -print
}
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
        # there is this command's; those that write only below tests/install, and CTest's own
        # records, do not.
        written=$(newerInBuild)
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
        written=$(newerInBuild)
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
    if make -s -C "$source" uninstall BUILD="$build" DESTDIR="$dest" > "$scratch/said" 2>&1
    then
        fail "a second uninstall claimed to remove something"
    fi
    grep -qxF "make uninstall: none of the files the build in $build installs is in $dest$configured: nothing to remove" "$scratch/said" ||
        fail "a second uninstall said: $(cat "$scratch/said")"
}

# make install, or cmake --install, then make uninstall: every file and every folder of
# the project's own is gone again, and the shared folders it may have made stay, as other
# software may use them, whatever the folders above the prefix are called.
uninstalls "$scratch/clockdrift/destdir" make
uninstalls "$scratch/opt/clockdrift" cmake foreign
