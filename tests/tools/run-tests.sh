#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/run-tests.sh with a stand-in for ctest that writes JUnit results of the test's own: the
# skipped tests named with their reasons (GoogleTest's and a script's), what the build left
# out named; with COMPLETE=yes a failure for either, but for the skips tests/may-skip.txt
# expects; ctest's own failure handed on.
# Usage: run-tests.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
mkdir "$scratch/build"
cat > "$scratch/ctest" << 'EOF2'
#!/bin/sh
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
this processor runs avx2 steps
</system-out>
	</testcase>
</testsuite>
XML
exit "${CTEST_STATUS:-0}"
EOF2
chmod +x "$scratch/ctest"
check() { # COMPLETE CTEST_STATUS LEFT_OUT STATUS UNEXPECTED
    if [ "$3" = yes ]; then
        echo "left out, for want of a Debian package: a part (a-package)" \
            > "$scratch/build/left-out.txt"
    else
        rm -f "$scratch/build/left-out.txt"
    fi
    status=0
    COMPLETE=$1 CTEST_STATUS=$2 CTEST=$scratch/ctest sh "$source/tools/run-tests.sh" \
        "$scratch/build" > "$scratch/said" 2>&1 || status=$?
    test "$status" = "$4" || fail "COMPLETE=$1, ctest $2, left out $3: status $status, not $4"
    grep -qxF "skipped: Kinds/Steps.Add/avx512 (avx512 steps: not \"here\" & gone); \
tools.wine (not root); Processor/Unrunnable.StepsRunWhenChosen/avx2 (this processor \
runs avx2 steps)" "$scratch/said" || fail "the skipped said: $(cat "$scratch/said")"
    if [ "$3" = yes ]; then
        grep -qx 'left out, for want of a Debian package: a part (a-package)' "$scratch/said" ||
            fail "what was left out is not said: $(cat "$scratch/said")"
    fi
    if [ -n "$5" ]; then
        grep -qxF "skipped, which tests/may-skip.txt does not expect: $5" "$scratch/said" ||
            fail "COMPLETE=$1: $(cat "$scratch/said")"
    elif grep -q 'does not expect' "$scratch/said"; then
        fail "COMPLETE=$1, not complete: $(cat "$scratch/said")"
    fi
}
unexpected="Kinds/Steps.Add/avx512 tools.wine"
check no 0 no 0 ""
check no 8 no 8 ""
check no 0 yes 0 ""
check yes 0 no 1 "$unexpected"
check yes 0 yes 1 "$unexpected"
check yes 8 no 8 "$unexpected"
