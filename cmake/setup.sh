#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages of the named groups of packages.txt that this machine lacks, so
# that make run and make test set a new machine up by themselves. As root it installs them,
# saying which in one line (apt-get update first when apt has no package lists yet); as anyone
# else it prints the apt-get line to run as root and lets the build go on with what is there,
# whose configure step says what that leaves out. It does nothing with SETUP=no, inside a
# Debian package build (whose tests have the Build-Depends alone) or without dpkg and apt.
# Packages installed for a build that is already configured make CMake look again for what
# it did not find.
# Usage: setup.sh LABEL BUILD_DIR GROUP...
set -eu
label=$1 build=$2
shift 2
list=$(dirname "$0")/packages.txt

# Whether to look at all: not when told not to, nor where a package build is running.
case ${SETUP:-yes} in
no | 0 | off | false) exit 0 ;;
esac
test -z "${DEB_RULES_REQUIRES_ROOT:-}" || exit 0
command -v dpkg-query > /dev/null && command -v apt-get > /dev/null || exit 0

missing=
for group in "$@"; do
    packages=$(awk -v group="$group" '$1 == group { $1 = ""; print }' "$list")
    test -n "$packages" || { echo "setup.sh: no group $group in $list" >&2; exit 2; }
    for package in $packages; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2> /dev/null) || status=
        test "$status" = installed || missing="$missing $package"
    done
done
missing=${missing# }
test -n "$missing" || exit 0

if [ "$(id -u)" != 0 ]; then
    echo "$label: Debian packages missing; as root: apt-get install $missing" \
        "(or $label SETUP=no)" >&2
    exit 0
fi

echo "$label: installing the Debian packages it needs: $missing"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
update() {
    apt-get update -q > "$log" 2>&1 || { cat "$log" >&2; exit 1; }
}
install() {
    # shellcheck disable=SC2086 # one word a package
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing \
        > "$log" 2>&1
}
eval "$(apt-config shell lists Dir::State::Lists/d)"
updated=
if ! ls "${lists:-/var/lib/apt/lists}" 2> /dev/null | grep -q '_Packages'; then
    update
    updated=yes
fi
# Lists left from long ago can name files the mirror no longer has.
if ! install && { test -n "$updated" || ! { update && install; }; }; then
    cat "$log" >&2
    echo "$label: apt-get install failed (above); $label SETUP=no goes on without" >&2
    exit 1
fi
if [ -f "$build/CMakeCache.txt" ]; then
    touch "$build/CMakeCache.txt"
fi
