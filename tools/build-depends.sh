#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian packages a package build with its tests needs here, one a line: build-essential,
# which dpkg-buildpackage takes for granted, and those debian/control's Build-Depends names for
# this machine's architecture (the first of alternatives, without versions or profiles;
# debhelper-compat is debhelper's).
# Usage: build-depends.sh
set -eu
echo build-essential
awk '/^Build-Depends(-Arch|-Indep)?:/ { sub(/^[^:]*:/, ""); on = 1; print; next }
    on && /^[ \t]/ { print; next } { on = 0 }' "$(dirname "$0")/../debian/control" |
    tr ',' '\n' | awk -v arch="$(dpkg --print-architecture 2> /dev/null || echo none)" '
        { sub(/\|.*/, "") }
        /\[/ { archs = $0; sub(/.*\[/, "", archs); sub(/\].*/, "", archs)
               if (index(" " archs " ", " " arch " ") == 0) next }
        { sub(/[[(<].*/, ""); sub(/:[a-z]+/, ""); gsub(/[ \t]/, "")
          if ($0 == "debhelper-compat") $0 = "debhelper"
          if ($0 != "") print }'
