#!/bin/sh
# SPDX-License-Identifier: MIT
# .ci/run, with a stand-in for make that writes down each call and fails where it is told:
# every step runs, one cross step for each row of the architectures' table; a step that fails
# fails the run and is the last to run; the durations are printed either way, and nothing is
# left in the temporary folder.
# Usage: ci_run_test.sh SOURCE_DIR
set -eu
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-ci.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}
mkdir "$scratch/bin" "$scratch/tmp"
cat > "$scratch/bin/make" << 'EOF2'
#!/bin/sh
echo "$*" >> "$SCRATCH/calls"
case " $* " in
*" $FAIL_ON "*) exit 2 ;;
esac
EOF2
cat > "$scratch/bin/localedef" << 'EOF2'
#!/bin/sh
for last; do :; done
mkdir -p "$last"
EOF2
cat > "$scratch/bin/faketime" << 'EOF2'
#!/bin/sh
shift 2
exec "$@"
EOF2
chmod +x "$scratch/bin"/*

check() { # FAIL_ON 0|fails NEXT_STEP: the run stops after the first, never reaching the second
    rm -f "$scratch/calls"
    status=0
    env PATH="$scratch/bin:$PATH" TMPDIR="$scratch/tmp" SCRATCH="$scratch" FAIL_ON="$1" \
        SETUP=no CI_MAKE="$scratch/bin/make" bash "$source/.ci/run" < /dev/null \
        > "$scratch/log" 2>&1 || status=$?
    case $2/$status in
    0/0 | fails/[1-9]*) ;;
    *) fail "failing $1: exit status $status: $(tail "$scratch/log")" ;;
    esac
    test "$2" = 0 || grep -q -- "\(^\| \)$1\( \|$\)" "$scratch/calls" ||
        fail "failing $1: never ran it"
    if grep -q -- "^$3\( \|$\)" "$scratch/calls"; then
        fail "failing $1: went on to $3: $(cat "$scratch/calls")"
    fi
    grep -q '^step durations:$' "$scratch/log" || fail "failing $1: no durations"
    grep -q '^total: ' "$scratch/log" || fail "failing $1: no total"
    test -z "$(ls -A "$scratch/tmp")" || fail "failing $1: left $(ls "$scratch/tmp")"
}

# Every step runs, and one cross step for each architecture.
check nothing 0 nothing
missing=$(awk '!/^#/ { print $1 }' "$source/tools/architectures.txt" | while read -r arch; do
    grep -q "^test-cross ARCH=$arch " "$scratch/calls" || echo "$arch"
done)
test -z "$missing" || fail "no cross step for: $missing"
check sanitize fails test-pselect
check test fails lint
check lint fails test-package
check test-windows fails test-cross
# shellcheck disable=SC2046 # one word an architecture
set -- $(awk '!/^#/ { print $1 }' "$source/tools/architectures.txt")
check "ARCH=$1" fails "test-cross ARCH=$2"
