#!/bin/sh
# SPDX-License-Identifier: MIT
# What the Makefile decides of whose a build is, with stand-ins for cmake and ctest that write
# down who called them and how: a build folder of someone else's is refused in one line, and
# nothing configured; under sudo the build is configured, built and tested as the user who
# called sudo, and is theirs. Both need root, to have a folder of another user's.
# Usage: make-as-root.sh SOURCE_DIR
# shellcheck source=../support/test.sh disable=SC2016 # the stand-ins' texts, as they are
. "$(dirname "$0")/../support/test.sh"
source=$1
test "$(id -u)" = 0 || skip "not root: no build folder of another user's can be made here"
export SETUP=no SCRATCH="$scratch"
standIns
chmod 755 "$bin"
runuser -u nobody -- sh -c 'test -r "$1/tools/setup.sh" && test -x "$2"' - "$source" "$bin" ||
    skip "nobody cannot read $source or run what is in $bin: the route under sudo cannot be tried"
chmod 777 "$scratch"
for tool in cmake ctest; do
    printf '#!/bin/sh\necho "$(id -un) %s $*" >> "$SCRATCH/calls"\n' "$tool" > "$bin/$tool"
    echo 'test "$1" != --preset || mkdir -p "$4"' >> "$bin/$tool"
    chmod 755 "$bin/$tool"
done
build=$scratch/build

mkdir "$build"
chown nobody "$build"
# shellcheck disable=SC2086 # one word a setting
if make -s -C "$source" configure BUILD="$build" CMAKE="$bin/cmake" CTEST="$bin/ctest" > "$scratch/said" 2>&1; then
    fail "make configured a build that belongs to nobody"
fi
test ! -e "$scratch/calls" || fail "cmake ran on a build that belongs to nobody"
grep -q "^$build belongs to nobody, not to root: remove it (sudo rm -rf $build) or" \
    "$scratch/said" || fail "on a build of nobody's: $(cat "$scratch/said")"

rm -rf "$build"
# shellcheck disable=SC2086
SUDO_USER=nobody make -s -C "$source" test BUILD="$build" CMAKE="$bin/cmake" CTEST="$bin/ctest" > "$scratch/said" 2>&1 ||
    fail "sudo make test: $(cat "$scratch/said")"
wrong=$(grep -v '^nobody ' "$scratch/calls" || true)
test -z "$wrong" || fail "under sudo: $wrong"
grep -q '^nobody ctest --test-dir ' "$scratch/calls" || fail "under sudo: $(cat "$scratch/calls")"
test "$(stat -c %U "$build")" = nobody || fail "under sudo the build belongs to root"
