#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian mirror this machine's apt uses, or its security mirror (none: said, nothing printed).
# Usage: mirror.sh [security]
set -eu
suite=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)${1:+-$1}
# shellcheck disable=SC2016 # apt's own placeholders, not the shell's
uri=$(apt-get indextargets --no-release-info --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)' |
    awk -v suite="$suite" '$1 == "deb" && $2 == suite { print $3; exit }')
if [ -z "$uri" ]; then
    echo "mirror.sh: apt has no source for $suite here" >&2
    test -n "${1:-}" || exit 1
    exit 0
fi
printf '%s\n' "${uri%/}"
