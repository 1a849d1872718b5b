#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/package/bare.sh removes its folder on every path: here mmdebstrap (a stand-in) fails,
# and the script must fail for that and leave nothing. It needs root, as the script does.
# Usage: bare-cleanup.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
test "$(id -u)" = 0 || skip "not root: bare.sh cannot make a chroot, so its cleaning up is not tried"
# In a chroot, whose root is no mount point, no namespace of bare.sh's own can be made.
unshare --mount --pid --fork --propagation private true 2> /dev/null ||
    skip "no mount namespace can be made here (a chroot?), so bare.sh cannot run"
test -d "$source/debian" || skip "no debian/ in $source: bare.sh builds its packages"
standIns
printf '#!/bin/sh\necho "mmdebstrap stand-in: failing" >&2\nexit 1\n' > "$bin/mmdebstrap"
chmod +x "$bin/mmdebstrap"
work=$scratch/work
if PATH=$bin:$PATH bash "$source/tests/package/bare.sh" trixie "$work" root \
    > "$scratch/log" 2>&1; then
    fail "bare.sh passed with mmdebstrap failing: $(cat "$scratch/log")"
fi
grep -qx 'test-bare trixie: mmdebstrap failed' "$scratch/log" ||
    fail "bare.sh failed, but not for mmdebstrap: $(cat "$scratch/log")"
test ! -e "$work" || fail "bare.sh left $work behind: $(find "$work" | head -5)"
