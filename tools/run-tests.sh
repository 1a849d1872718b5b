#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs BUILD's tests through CTest (make test, and the tests of a Debian package build), then
# says in a line each what the build left out for want of a package (its left-out.txt) and
# which tests said they were skipped, and why. With COMPLETE=yes the run fails when anything
# was left out, or a test was skipped that tests/may-skip.txt does not expect to be.
# Usage: run-tests.sh BUILD [CTEST_OPTION...]
set -eu
build=$1
shift
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-tests.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
"${CTEST:-ctest}" --test-dir "$build" --output-on-failure --no-tests=error --no-label-summary \
    --output-junit "$scratch/results.xml" "$@" || status=$?

# Each skipped test and why, a line each: its name, a tab, the line its output gives for a
# reason (GoogleTest's after "Skipped", a script's "skipped: ..." line).
skipped() {
    test -f "$scratch/results.xml" || return 0
    awk '
        function text(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s); return s
        }
        /<testcase / {
            name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
            name = text(name); sub(/  # GetParam\(\).*/, "", name)
            skip = 0; why = ""; next_is_why = 0
        }
        /<skipped / { skip = 1 }
        {
            line = text($0); sub(/.*<system-out>/, "", line)
            if (next_is_why && why == "") why = line
            next_is_why = line ~ /: Skipped$/
            if (line ~ /^skipped: / && why == "") why = substr(line, 10)
        }
        /<\/testcase>/ && skip { print name "\t" (why == "" ? "no reason given" : why) }
    ' "$scratch/results.xml"
}
skipped > "$scratch/skipped"
if [ -s "$scratch/skipped" ]; then
    awk -F '\t' '!($2 in names) { order[++reasons] = $2; names[$2] = $1; next }
        { names[$2] = names[$2] ", " $1 }
        END { for (i = 1; i <= reasons; i++)
                  line = line (i > 1 ? "; " : "") names[order[i]] " (" order[i] ")"
              print "skipped: " line }' "$scratch/skipped"
fi
if [ -f "$build/left-out.txt" ]; then
    cat "$build/left-out.txt"
    test "${COMPLETE:-no}" != yes || status=1
fi
if [ "${COMPLETE:-no}" = yes ]; then
    patterns=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$here/tests/may-skip.txt" | grep . || true)
    unexpected=$(cut -f1 "$scratch/skipped" | grep -vE -e "${patterns:-^$}" || true)
    if [ -n "$unexpected" ]; then
        echo "skipped, which tests/may-skip.txt does not expect: $(echo "$unexpected" | xargs)"
        status=1
    fi
fi
exit "$status"
