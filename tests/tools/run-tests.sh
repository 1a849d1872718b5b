#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/run-tests.sh with a stand-in for ctest that writes JUnit results of the test's own: the
# skipped tests named, a line for each reason (GoogleTest's and a script's); with COMPLETE=yes
# a failure for each skip but those tests/may-skip.txt expects; ctest's own failure handed on;
# the tests run in a temporary folder of the run's own, which is gone afterwards with what they
# left in it, after Ctrl-C, SIGTERM or SIGHUP too. And what a shell test's skip, failure and
# scratch folder do (tests/support/test.sh).
# Usage: run-tests.sh SOURCE_DIR
# shellcheck source=../support/test.sh disable=SC2016 # the stand-ins' texts, as they are
. "$(dirname "$0")/../support/test.sh"
source=$1
export SCRATCH="$scratch"
standIns
mkdir "$scratch/build" "$scratch/tmp"
cat > "$bin/ctest" << 'EOF2'
#!/bin/sh
touch "$TMPDIR/left by a test"
test -z "${CTEST_WAITS:-}" || { touch "$SCRATCH/waiting"; sleep 60; }
while [ "$1" != --output-junit ]; do shift; done
cat > "$2" << 'XML'
<testsuite>
	<testcase name="Kinds/Steps.Add/avx512  # GetParam() = avx512" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>Running main()
/x/add_steps_test.cpp:62: Skipped
avx512 steps: not &quot;here&quot; &amp; gone
[  SKIPPED ] Kinds/Steps.Add/avx512
</system-out>
	</testcase>
	<testcase name="tools.wine" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out>skipped: not root
</system-out>
	</testcase>
	<testcase name="tools.setup" status="run">
		<system-out>skipped: said, but not skipped
</system-out>
	</testcase>
	<testcase name="Processor/Unrunnable.StepsRunWhenChosen/avx2" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>x.cpp:1: Skipped
this processor runs wide steps
</system-out>
	</testcase>
	<testcase name="tools.bare-cleanup" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out>skipped: not root
</system-out>
	</testcase>
</testsuite>
XML
exit "${CTEST_STATUS:-0}"
EOF2
chmod +x "$bin/ctest"
runs() { # COMPLETE CTEST_STATUS STATUS UNEXPECTED
    status=0
    TMPDIR=$scratch/tmp COMPLETE=$1 CTEST_STATUS=$2 CTEST=$bin/ctest \
        sh "$source/tools/run-tests.sh" "$scratch/build" > "$scratch/said" 2>&1 || status=$?
    test "$status" = "$3" || fail "COMPLETE=$1, ctest $2: status $status, not $3"
    grep '^skipped' "$scratch/said" > "$scratch/skips" || true
    expected="skipped: Kinds/Steps.Add/avx512 (avx512 steps: not \"here\" & gone)
skipped: tools.wine, tools.bare-cleanup (not root)
skipped: Processor/Unrunnable.StepsRunWhenChosen/avx2 (this processor runs wide steps)"
    test -z "$4" || expected="$expected
skipped, which tests/may-skip.txt does not expect: $4"
    test "$(cat "$scratch/skips")" = "$expected" ||
        fail "COMPLETE=$1, ctest $2: the skipped said: $(cat "$scratch/said")"
    test -z "$(ls -A "$scratch/tmp")" || fail "COMPLETE=$1: left in TMPDIR: $(ls "$scratch/tmp")"
}
runs no 0 0 ""
runs no 8 8 ""
runs yes 0 1 "Kinds/Steps.Add/avx512 tools.wine"
runs yes 8 8 "Kinds/Steps.Add/avx512 tools.wine"

# A run ended by a signal, as Ctrl-C or a hangup sends it to every process of the terminal's
# group: nothing is left in TMPDIR. (The run in a group of its own, the signals a shell ignores
# in what it runs in the background set back.)
for signal in INT TERM HUP; do
    rm -f "$scratch/waiting"
    TMPDIR=$scratch/tmp CTEST=$bin/ctest CTEST_WAITS=yes setsid env --default-signal \
        sh "$source/tools/run-tests.sh" "$scratch/build" > /dev/null 2>&1 &
    run=$!
    # Ended with the test, whatever ends it: in a session of its own, no signal to ours reaches it.
    trap 'kill -s KILL -- "-$run" 2> /dev/null || :; rm -rf "$scratch" "$bin"' EXIT
    for _ in $(seq 100); do test ! -e "$scratch/waiting" || break; sleep 0.1; done
    test -e "$scratch/waiting" || fail "the stand-in for ctest never ran"
    kill -s "$signal" -- "-$run"
    status=0
    wait "$run" || status=$?
    test "$status" != 0 || fail "SIG$signal: the run passed"
    test -z "$(ls -A "$scratch/tmp")" || fail "SIG$signal: left in TMPDIR: $(ls "$scratch/tmp")"
done

# A shell test: its skip is CTest's skip (77) with its reason, its failure 1 with its message,
# and its scratch folder is gone however it ends.
printf '. "%s/tests/support/test.sh"\necho "$scratch" > "$SCRATCH/made"\n%s\n' "$source" \
    'eval "$*"' > "$scratch/a-test.sh"
for case in "skip here not/77/skipped: here not" "fail it broke/1/it broke" "true/0/" \
    "kill -s TERM \$\$/143/"; do
    status=0
    # shellcheck disable=SC2086 # one word an argument
    said=$(TMPDIR=$scratch/tmp sh "$scratch/a-test.sh" ${case%%/*} 2>&1) || status=$?
    expected=${case#*/}
    test "$status/$said" = "$expected" || fail "a test's ${case%%/*}: [$status/$said]"
    test ! -e "$(cat "$scratch/made")" || fail "a test's ${case%%/*} left its scratch folder"
done
