#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs BUILD's tests through CTest (make test, a package build) in a temporary folder of the
# run's own, removed at the end, on Ctrl-C, SIGTERM and SIGHUP too, with whatever the tests
# left in it; then names each test that said it skipped, a line for each reason. With
# COMPLETE=yes it fails on a skip that tests/may-skip.txt does not expect (what the build left
# out for want of a package is one: the test left-out).
# Usage: run-tests.sh BUILD [CTEST_OPTION...]
set -eu
export LC_ALL=C
build=$1
shift
run=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-tests.XXXXXX")
trap 'rm -rf "$run"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
status=0
# Like /tmp, for tests that run programs as another user (under sudo, say).
chmod 755 "$run"
TMPDIR=$run/tmp
mkdir -m 1777 "$TMPDIR"
export TMPDIR
"${CTEST:-ctest}" --test-dir "$build" --output-on-failure --no-tests=error --no-label-summary \
    --output-junit "$run/results.xml" "$@" || status=$?

# Each skipped test, a tab and its reason: GoogleTest's line after "Skipped", or a script's
# "skipped: ..." line.
: > "$run/skipped"
test ! -f "$run/results.xml" || awk '
    function text(s) {
        gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
        gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s); return s
    }
    /<testcase / {
        name = text($0); sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
        sub(/  # GetParam\(\).*/, "", name); skip = 0; why = ""; after = 0
    }
    /<skipped / { skip = 1 }
    { line = text($0); sub(/.*<system-out>/, "", line)
      if (after && why == "") why = line
      after = line ~ /: Skipped$/
      if (line ~ /^skipped: / && why == "") why = substr(line, 10) }
    /<\/testcase>/ && skip { print name "\t" (why == "" ? "no reason given" : why) }
' "$run/results.xml" > "$run/skipped"
awk -F '\t' '!($2 in names) { order[++reasons] = $2; names[$2] = $1; next }
    { names[$2] = names[$2] ", " $1 }
    END { for (i = 1; i <= reasons; i++) print "skipped: " names[order[i]] " (" order[i] ")" }
' "$run/skipped"
if [ "${COMPLETE:-no}" = yes ]; then
    expected=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$(dirname "$0")/../tests/may-skip.txt" |
        grep . || true)
    unexpected=$(cut -f1 "$run/skipped" | grep -vE -e "${expected:-^$}" | xargs)
    if [ -n "$unexpected" ]; then
        echo "skipped, which tests/may-skip.txt does not expect: $unexpected"
        test "$status" != 0 || status=1
    fi
fi
exit "$status"
