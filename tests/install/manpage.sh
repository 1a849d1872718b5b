#!/bin/sh
# SPDX-License-Identifier: MIT
# The manual page, checked by each checker that is here.
# Usage: manpage.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

page=$build/man/clockdrift.1
# The configure step says which checker is not here.
if command -v groff > /dev/null; then
    warnings=$(groff -man -ww -z "$page" 2>&1)
    test -z "$warnings" || fail "$warnings"
fi
if command -v mandoc > /dev/null; then
    mandoc -Tlint -W style "$page" || fail "mandoc -Tlint found the above"
fi
grep -q "^\.TH CLOCKDRIFT 1 \"[0-9-]*\" \"clockdrift $version\"" "$page" ||
    fail "page is not for $version"
