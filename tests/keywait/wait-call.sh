#!/bin/sh
# SPDX-License-Identifier: MIT
# The program waits for the key with the call its build asked for (CALL), or the one a run
# expects (CLOCKDRIFT_WAIT_CALL: the pselect preset's tests say pselect), never with the other:
# a build that asked for pselect (where ppoll is missing, or the pselect preset) must not
# quietly take ppoll.
# Usage: wait-call.sh NM PROGRAM CALL
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
nm=$1 program=$2 call=${CLOCKDRIFT_WAIT_CALL:-$3}
other=ppoll
test "$call" != ppoll || other=pselect
"$nm" -D --undefined-only "$program" | sed 's/@.*//' | awk '{ print $NF }' > "$scratch/calls"
grep -qx "$call" "$scratch/calls" || fail "$program does not call $call"
! grep -qx "$other" "$scratch/calls" || fail "$program calls $other"
