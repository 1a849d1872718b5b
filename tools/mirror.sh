#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian mirror this machine's apt is configured with, as apt itself reads its sources
# (either format, lists downloaded or not): the address serving this machine's release, or
# with "security" the one serving its security updates. The project names no mirror of its
# own, so a machine that reaches Debian through a local mirror, a proxy or a snapshot builds
# through that. Without a security source it prints nothing, and says so on standard error.
# Usage: mirror.sh [security]
set -eu
mine=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
suite=$mine${1:+-$1}
# shellcheck disable=SC2016 # apt's own placeholders, not the shell's
uri=$(apt-get indextargets --no-release-info --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)' |
    awk -v suite="$suite" '$1 == "deb" && $2 == suite { print $3; exit }')
if [ -z "$uri" ]; then
    echo "mirror.sh: apt has no source for $suite here" >&2
    test -n "${1:-}" || exit 1
    exit 0
fi
printf '%s\n' "${uri%/}"
