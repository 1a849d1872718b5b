#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/cross/same-tests.cmake on two builds' worth of CTest files of the test's own: every test
# of a group of the reference must be in the other build, but for those its not-here.cmake
# leaves out and says why; tests the other has beside them are its own affair; and what is
# left out is said in one line. tests/cross/run.sh, which make test-cross runs, fails with it.
# Usage: same-tests.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
builds() { # FOLDER TEST:LABEL...
    folder=$scratch/$1
    shift
    mkdir -p "$folder"
    for entry; do
        printf 'add_test(%s "true")\nset_tests_properties(%s PROPERTIES LABELS "%s")\n' \
            "${entry%:*}" "${entry%:*}" "${entry#*:}"
    done > "$folder/CTestTestfile.cmake"
}
builds reference a.one:a a.two:a b.one:b
builds other a.one:a c.own:c
# NOT_HERE: the entries of not-here.cmake, LABEL|PATTERN|WHY, a line each.
check() { # NOT_HERE STATUS SAID
    printf '%s\n' "$1" | awk -F '|' 'NF { printf "list(APPEND not_here [==[%s]==] [==[%s]==] [==[%s]==])\n", $1, $2, $3 }' \
        > "$scratch/other/not-here.cmake"
    status=0
    cmake -DREFERENCE="$scratch/reference" -DOTHER="$scratch/other" \
        -P "$source/tests/cross/same-tests.cmake" > "$scratch/said" 2>&1 || status=$?
    test "$status" = "$2" || fail "not-here [$1]: exit status $status: $(cat "$scratch/said")"
    grep -q -- "$3" "$scratch/said" || fail "not-here [$1] said: $(cat "$scratch/said")"
}
check "" 1 "same-tests: $scratch/other lacks a\\.two (of a) and does not say why"
check "a||of its own" 1 "same-tests: $scratch/other lacks b\\.one (of b) and does not"
check "a||of its own
b||not for it" 0 "^$scratch/other leaves out: a (1 tests: of its own); b (1 tests: not for it)$"
check "a|two\$|of its own
b||not for it" 0 "^$scratch/other leaves out: a (1 tests: of its own); b (1 tests: not for it)$"
check "a|one\$|of its own
b||not for it" 1 ".* lacks a\\.two (of a) and does not say why"
check "b||not for it
a||not for it" 0 "^$scratch/other leaves out: a, b (2 tests: not for it)$"
# make test-cross's run of a cross build's tests holds its list so too (its ctest --preset a
# stand-in that passes).
standIns
printf '#!/bin/sh\ncase " $* " in *" --preset "*) exit 0 ;; esac\nexec %s "$@"\n' \
    "$(command -v ctest)" > "$bin/ctest"
chmod +x "$bin/ctest"
printf 'set(not_here)\n' > "$scratch/other/not-here.cmake"
if PATH=$bin:$PATH sh "$source/tests/cross/run.sh" "$scratch/reference" "$scratch/other" arm64 \
    > "$scratch/said" 2>&1; then
    fail "tests/cross/run.sh passed a build that lacks tests: $(cat "$scratch/said")"
fi
grep -q "lacks a\.two (of a) and does not say why" "$scratch/said" ||
    fail "tests/cross/run.sh said: $(cat "$scratch/said")"
