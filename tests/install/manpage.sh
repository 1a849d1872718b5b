#!/bin/sh
# SPDX-License-Identifier: MIT
# The manual page, checked by each checker that is here.
# Usage: manpage.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

page=$build/man/clockdrift.1
# A request shown as text, as a line of the page read by the checker that shows it: a request
# the formatter does not take (an escaped one, say) is no warning to either checker.
asText() { # CHECKER
    sed 's/.\x08//g' "$scratch/shown" | grep -E '^ *\.[A-Za-z]{1,3}( |$)' | sed "s/^/$1 shows: /"
}
# The configure step says which checker is not here.
if command -v groff > /dev/null; then
    warnings=$(groff -man -ww -z "$page" 2>&1)
    test -z "$warnings" || fail "$warnings"
    groff -man -Tutf8 "$page" > "$scratch/shown" 2> /dev/null
    shown=$(asText groff)
    test -z "$shown" || fail "$shown"
fi
if command -v mandoc > /dev/null; then
    mandoc -Tlint -W style "$page" || fail "mandoc -Tlint found the above"
    mandoc -Tutf8 "$page" > "$scratch/shown"
    shown=$(asText mandoc)
    test -z "$shown" || fail "$shown"
fi
grep -q "^\.TH CLOCKDRIFT 1 \"[0-9-]*\" \"clockdrift $version\"" "$page" ||
    fail "page is not for $version"
