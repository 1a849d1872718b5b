#!/bin/sh
# SPDX-License-Identifier: MIT
# lintian, pedantic and with every information, on CHANGES: nothing to report but the lines
# below, which each ask for what Debian 12's tools cannot take. Standards-Version is Debian
# 13's policy, 4.7.2: Debian 12's lintian does not know it, unstable's asks for 4.7.4, which
# Debian 13's takes for newer than it knows (newer-standards-version, a warning). Debian
# 12's debhelper provides compat 13 at most, its dpkg takes binary-targets without
# Rules-Requires-Root, and without Priority every lintian before unstable's warns: unstable's
# finds these old or redundant. An override would be unknown or unused to the others.
# Usage: lintian.sh CHANGES
set -eu
expected='^W: clockdrift source: newer-standards-version 4\.7\.2 \(current is 4\.6\.2\)$
^I: clockdrift source: out-of-date-standards-version 4\.7\.2 \(released 2025-02-27\) \(current is 4\.7\.[3-9]\)$
^P: clockdrift source: package-uses-old-debhelper-compat-version 13$
^P: clockdrift source: redundant-priority-optional-field \[debian/control:3\]$
^P: clockdrift source: redundant-rules-requires-root-no-field \[debian/control:[0-9]+\]$'
said=$(lintian --pedantic -I -E --tag-display-limit 0 "$1" 2>&1) || {
    printf 'lintian failed: %s\n' "$said" >&2
    exit 1
}
left=$(printf '%s\n' "$said" | grep -vE -e "$expected" -e '^N: ' -e '^$' \
    -e '^running with root privileges is not recommended!$' || true)
test -z "$left" || { printf 'lintian: %s\n' "$left" >&2; exit 1; }
echo "lintian $(lintian --version | sed 's/^Lintian v//') on ${1##*/}: nothing to report"
