#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs BUILD's tests through CTest (make test, a package build), then names what the build left
# out for want of a package (left-out.txt) and each test that said it skipped, with its reason;
# with COMPLETE=yes it fails on either, but on the skips tests/may-skip.txt expects.
# Usage: run-tests.sh BUILD [CTEST_OPTION...]
set -eu
build=$1
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-tests.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
"${CTEST:-ctest}" --test-dir "$build" --output-on-failure --no-tests=error --no-label-summary \
    --output-junit "$scratch/results.xml" "$@" || status=$?

# Each skipped test, a tab and its reason: GoogleTest's line after "Skipped", or a script's
# "skipped: ..." line.
test ! -f "$scratch/results.xml" || awk '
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
' "$scratch/results.xml" > "$scratch/skipped"
if [ -s "$scratch/skipped" ]; then
    awk -F '\t' '!($2 in names) { order[++reasons] = $2; names[$2] = $1; next }
        { names[$2] = names[$2] ", " $1 }
        END { for (i = 1; i <= reasons; i++)
                  line = line (i > 1 ? "; " : "") names[order[i]] " (" order[i] ")"
              print "skipped: " line }' "$scratch/skipped"
fi
if [ -f "$build/left-out.txt" ]; then
    cat "$build/left-out.txt"
    test "${COMPLETE:-no}" != yes || test "$status" != 0 || status=1
fi
if [ "${COMPLETE:-no}" = yes ]; then
    expected=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$(dirname "$0")/../tests/may-skip.txt" |
        grep . || true)
    unexpected=$(cut -f1 "$scratch/skipped" | grep -vE -e "${expected:-^$}" | xargs)
    if [ -n "$unexpected" ]; then
        echo "skipped, which tests/may-skip.txt does not expect: $unexpected"
        test "$status" != 0 || status=1
    fi
fi
exit "$status"
