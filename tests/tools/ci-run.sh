#!/bin/sh
# SPDX-License-Identifier: MIT
# .ci/run, with a stand-in for make that writes down each call and fails where it is told:
# every step runs, one cross step for each architecture, whichever step fails; a failing step
# is listed as failed at the end and fails the run; the durations are printed either way, and
# nothing is left in the temporary folder.
# Usage: ci-run.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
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
cross=CROSS_FLAGS=-DCLOCKDRIFT_WERROR=ON
every="test PREFIX=/usr COMPLETE=yes
sanitize
test COMPLETE=yes
test-pselect
lint
test-package
test-unpacked
fuzz FUZZ_SECONDS=30
test-windows
test-bare
test-cross ARCH=arm64 $cross
test-cross ARCH=armel $cross
test-cross ARCH=armhf $cross
test-cross ARCH=i386 $cross
test-cross ARCH=mips64el $cross
test-cross ARCH=mipsel $cross
test-cross ARCH=ppc64el $cross
test-cross ARCH=riscv64 $cross
test-cross ARCH=s390x $cross"

check() { # FAIL_ON: every step runs all the same, and the one that failed is listed
    rm -f "$scratch/calls"
    status=0
    env PATH="$scratch/bin:$PATH" TMPDIR="$scratch/tmp" SCRATCH="$scratch" FAIL_ON="$1" \
        SETUP=no CI_MAKE="$scratch/bin/make" bash "$source/.ci/run" < /dev/null \
        > "$scratch/log" 2>&1 || status=$?
    ran=$(LC_ALL=C sort "$scratch/calls")
    test "$ran" = "$(printf '%s\n' "$every" | LC_ALL=C sort)" ||
        fail "failing $1, the steps run were: $ran"
    for line in '^steps, in seconds:$' '^total: '; do
        grep -q "$line" "$scratch/log" || fail "failing $1: no durations: $(tail "$scratch/log")"
    done
    failed=$(grep '  FAILED (2)$' "$scratch/log" | sed 's/^ *[0-9]* s  //; s/  FAILED (2)$//' |
        sort -u)
    if [ "$1" = nothing ]; then
        test "$status/$failed" = 0/ || fail "nothing failing: exit $status, failed: $failed"
    else
        test "$status" != 0 || fail "failing $1: exit status 0"
        case $failed in
        *"/make "*"$1"*) ;;
        *) fail "failing $1: listed as failed: [$failed]" ;;
        esac
        test "$(printf '%s\n' "$failed" | wc -l)" = 1 || fail "failing $1, listed: $failed"
    fi
    test -z "$(ls -A "$scratch/tmp")" || fail "failing $1: left $(ls "$scratch/tmp")"
}

check nothing
check sanitize
check lint
check test-bare
check ARCH=arm64
check ARCH=riscv64
