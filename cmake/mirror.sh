#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian mirror this machine's apt is configured with, as apt itself reads its sources
# (either format): the address serving this machine's release, or with "security" the one
# serving its security updates (nothing when there is none). The project names no mirror of
# its own, so a machine that reaches Debian through a local mirror, a proxy or a snapshot
# builds through that.
# Usage: mirror.sh [security]
set -eu
mine=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
suite=$mine${1:+-$1}
uri=$(apt-get indextargets --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)' |
    awk -v suite="$suite" '$1 == "deb" && $2 == suite { print $3; exit }')
if [ -z "$uri" ] && [ -z "${1:-}" ]; then
    echo "mirror.sh: apt has no source for Debian $mine here" >&2
    exit 1
fi
printf '%s\n' "${uri%/}"
