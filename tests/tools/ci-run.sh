#!/bin/sh
# SPDX-License-Identifier: MIT
# .ci/run, with stand-ins for the project's make and for machines.sh that write down each call
# and fail where they are told: with nothing failing every step runs once; a failing step is
# named at the end and fails the run, the steps that need it do not run and are named, and all
# others run; each step's time is printed either way, and nothing is left in the temporary
# folder.
# Usage: ci-run.sh SOURCE_DIR
# shellcheck source=../support/test.sh disable=SC2016 # the stand-ins' texts, as they are
. "$(dirname "$0")/../support/test.sh"
source=$1

standIns
mkdir "$scratch/tmp"
cat > "$bin/project-make" << 'EOF2'
#!/bin/sh
test "$1" != --no-print-directory || shift
echo "$*" >> "$CALLS"
case " $* " in
*" $FAIL_ON "*) exit 2 ;;
esac
EOF2
printf '#!/bin/sh\necho "$1 SCRATCH" >> "$CALLS"\ntest "$1 SCRATCH" != "$FAIL_ON"\n' \
    > "$bin/machines"
printf '#!/bin/sh\nfor last; do :; done\nmkdir -p "$last"\n' > "$bin/localedef"
printf '#!/bin/sh\nshift 2\nexec "$@"\n' > "$bin/faketime"
chmod +x "$bin"/*
# Each step, and the call of its command.
every="test|test PREFIX=/usr COMPLETE=yes
sanitize|sanitize
faketime|test COMPLETE=yes
pselect|test-pselect
lint|lint
package|test-package
unpacked|test-unpacked
fuzz|fuzz FUZZ_SECONDS=30
windows|test-windows
bare|test-bare
clone|clone SCRATCH
tarball|tarball SCRATCH"
for arch in arm64 armel armhf i386 mips64el mipsel ppc64el riscv64 s390x; do
    every="$every
cross-$arch|test-cross ARCH=$arch CROSS_FLAGS=-DCLOCKDRIFT_WERROR=ON"
done

check() { # FAILING [NOT_RUN...]: the step that fails (or nothing), those that then do not run
    failing=$1
    shift
    notRun=$*
    failOn=$(printf '%s\n' "$every" | sed -n "s/^$failing|//p")
    rm -f "$scratch/calls"
    status=0
    env PATH="$bin:$PATH" CALLS="$scratch/calls" TMPDIR="$scratch/tmp" FAIL_ON="${failOn:-nothing}" SETUP=no \
        CI_MAKE="$bin/project-make" CI_MACHINES="$bin/machines" bash "$source/.ci/run" < /dev/null \
        > "$scratch/log" 2>&1 || status=$?
    ran=$(sort "$scratch/calls")
    expected=$(printf '%s\n' "$every" | while IFS='|' read -r step call; do
        case " $notRun " in *" $step "*) ;; *) echo "$call" ;; esac
    done | sort)
    test "$ran" = "$expected" || fail "failing $failing, the steps run: $ran"
    for line in '^steps, in seconds:$' '^total: '; do
        grep -q "$line" "$scratch/log" || fail "failing $failing: no durations: $(tail "$scratch/log")"
    done
    if [ "$failing" = nothing ]; then
        test "$status" = 0 || fail "nothing failing: exit $status: $(tail "$scratch/log")"
        ! grep -q -e '^failed' -e '^not run' "$scratch/log" || fail "$(tail "$scratch/log")"
    else
        test "$status" != 0 || fail "failing $failing: exit status 0"
        grep -qx "failed: $failing" "$scratch/log" || fail "failing $failing: $(tail "$scratch/log")"
        test -z "$notRun" || grep -qx "not run, for a step they need failed: $notRun" \
            "$scratch/log" || fail "failing $failing: $(tail "$scratch/log")"
    fi
    test -z "$(ls -A "$scratch/tmp")" || fail "failing $failing: left $(ls "$scratch/tmp")"
}
check nothing
check sanitize
check bare
check tarball
check test faketime lint windows cross-arm64 cross-armel cross-armhf cross-i386 cross-mips64el \
    cross-mipsel cross-ppc64el cross-riscv64 cross-s390x
check faketime windows
check cross-riscv64
