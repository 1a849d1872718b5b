#!/bin/sh
# SPDX-License-Identifier: MIT
# BUILD's tests in a temporary folder of the run's own, removed with what they left there, on
# Ctrl-C, SIGTERM and SIGHUP too; then each skip named, a line a reason, and with COMPLETE=yes
# one that tests/may-skip.txt does not expect fails the run.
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
    sed -n 's/^\([^#].*[^ ]\) *$/\1/p' "$(dirname "$0")/../tests/may-skip.txt" > "$run/expected"
    unexpected=$(cut -f1 "$run/skipped" | grep -vEf "$run/expected" | xargs)
    test -z "$unexpected" || { echo "skipped, which tests/may-skip.txt does not expect:" \
        "$unexpected" && test "$status" != 0 || status=1; }
fi
exit "$status"
