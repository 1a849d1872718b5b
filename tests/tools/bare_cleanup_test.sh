#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/package/test-bare.sh removes its folder on every path: here mmdebstrap (a stand-in)
# fails, and the script must fail and leave nothing. It needs root, as the script does.
# Usage: bare_cleanup_test.sh SOURCE_DIR
set -eu
source=$1
if [ "$(id -u)" != 0 ]; then
    echo "not root: test-bare.sh cannot be started, so its cleaning up is not tried"
    exit 0
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-bare.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}
mkdir "$scratch/bin"
printf '#!/bin/sh\necho "mmdebstrap stand-in: failing" >&2\nexit 1\n' > "$scratch/bin/mmdebstrap"
chmod +x "$scratch/bin/mmdebstrap"
work=$scratch/work
if PATH=$scratch/bin:$PATH bash "$source/tests/package/test-bare.sh" trixie "$work" root \
    > "$scratch/log" 2>&1; then
    fail "test-bare.sh passed with mmdebstrap failing: $(cat "$scratch/log")"
fi
test ! -e "$work" || fail "test-bare.sh left $work behind: $(find "$work" | head -5)"
