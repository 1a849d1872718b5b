#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/architectures.sh, the one reader of the table of architectures: columns by name, in
# the order asked for, of every row or of one, and a row or a column that is not there refused.
# Usage: architectures.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
read=$1/tools/architectures.sh
got=$(sh "$read" name | xargs)
test "$got" = "arm64 armel armhf i386 mips64el mipsel ppc64el riscv64 s390x" ||
    fail "the names: $got"
got=$(sh "$read" --of riscv64 release qemu multiarch triplet processor)
test "$got" = "trixie qemu-riscv64 riscv64-linux-gnu riscv64-linux-gnu riscv64" ||
    fail "riscv64's row: $got"
got=$(sh "$read" --of i386 multiarch triplet)
test "$got" = "i386-linux-gnu i686-linux-gnu" || fail "i386's row: $got"
for asked in "--of x86 name/no architecture x86" "bogus/no column bogus"; do
    # shellcheck disable=SC2086 # one word an argument
    if sh "$read" ${asked%/*} > "$scratch/said" 2>&1; then
        fail "architectures.sh ${asked%/*} succeeded"
    fi
    grep -q ": ${asked#*/}$" "$scratch/said" ||
        fail "architectures.sh ${asked%/*} said: $(cat "$scratch/said")"
done
