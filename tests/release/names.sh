#!/bin/sh
# SPDX-License-Identifier: MIT
# The names the texts give stay true: the README, doc/, the manual page, CHANGELOG.md's newest
# section and the comments of the tree's scripts name no repository path that is not there
# (nor a link of the Markdown that goes nowhere; debian/ only where the tree has it), the texts
# (and hyphenated names in scripts' comments) no make target that make help does not list, and
# the texts no CTest test or label, nor a build target, that BUILD does not have (TARGET...,
# every target of the build); each pattern of tests/may-skip.txt matches a test of BUILD. A
# name with a placeholder (<name>, *, …) is a pattern: something must match it. And
# doc/testing.md, which lists every check, names each shell test.
# Usage: names.sh SOURCE_DIR BUILD_DIR TARGET...
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1 build=$2
shift 2
printf '%s\n' "$@" > "$scratch/build-targets"
cd "$source"
newest=$(awk '/^## [0-9]/ { n++ } n == 1' CHANGELOG.md)
# The texts, and the scripts' comments, in files of the test's own.
cat README.md doc/*.md man/clockdrift.1.in > "$scratch/texts"
printf '%s\n' "$newest" >> "$scratch/texts"
bash tools/source-files.sh | grep -E '\.(sh|cmake|mk)$|(^|/)CMakeLists\.txt$|^Makefile$|^\.ci/run$' |
    while IFS= read -r script; do grep -h '^ *#' "$script" || true; done > "$scratch/comments"
# What the texts quote as code: Markdown's code spans and blocks, the page's bold words; of a
# fenced block, the commands that are make's, without their comments.
# shellcheck disable=SC2016 # Markdown's backquotes
code=$(grep -oE '`[^`]+`|^    .*|^\.B .*|^\.BR .*' "$scratch/texts"
    awk '/^```/ { fenced = !fenced; next } fenced && /^(sudo )?make / { sub(/ *#.*/, ""); print }' \
        "$scratch/texts")
wrong=

# Paths from a folder of the tree or one of its top files, wherever they are named.
folders='\.ci|clock|entry|keywait|extended|digits|tests|bench|fuzz|man|doc|debian|cmake|tools'
cat "$scratch/texts" "$scratch/comments" |
    grep -oE "(^|[^A-Za-z0-9_./-])($folders)/[A-Za-z0-9_./*<>{}…-]*" | sed 's/^[^.a-z]//' |
    sed 's/[.,;:]*$//' | sort -u > "$scratch/paths"
# What .gitignore names is made by a build or a run (fuzz/findings/): not in the tree. The
# source tarball has no debian/.
ignored=$(sed -n 's|^/||p' .gitignore)
test -d debian || ignored="$ignored debian/"
while IFS= read -r path; do
    for made in $ignored; do
        case $path/ in "$made"*) continue 2 ;; esac
    done
    # A placeholder (<name>, {a,b}, NAME, …, a name's end left off) stands for any name.
    pattern=$(printf '%s' "$path" | sed 's/<[^>]*>/*/g; s/{[^}]*}/*/g; s/…/*/g; s/-$/-*/' |
        sed -E ':a; s#(^|/)[A-Z][A-Z_]+(/|\.|$)#\1*\2#; ta')
    # shellcheck disable=SC2086 # a pattern to match
    set -- $pattern
    test -e "$1" || wrong="$wrong
path $path"
done < "$scratch/paths"
# Markdown links, from the folder of the text that has them.
for text in README.md doc/*.md; do
    grep -oE '\]\([^)#]+' "$text" | sed 's/^](//' | grep -v '^[a-z]*:' | while IFS= read -r link; do
        test -e "$(dirname "$text")/$link" || echo "link $link in $text"
    done
done > "$scratch/links"
test ! -s "$scratch/links" || wrong="$wrong
$(cat "$scratch/links")"

# make targets.
targets=$(make -s -C "$source" help SETUP=no | awk '{ print $2 }')
{ printf '%s\n' "$code" | grep -oE '(^|[^A-Za-z_-])make [a-z][a-z-]*' | sed 's/.*make //'
  grep -oE '(^|[^A-Za-z_-])make [a-z]+-[a-z-]+' "$scratch/comments" | sed 's/.*make //'
} | sort -u | while IFS= read -r target; do
    printf '%s\n' "$targets" | grep -qxF "$target" || echo "make target $target"
done > "$scratch/targets"
test ! -s "$scratch/targets" || wrong="$wrong
$(cat "$scratch/targets")"

# CTest tests, by group.name (files named so are files), and labels: the suite's own, or a
# program of the build's. A build that leaves tests out (not-here.cmake, left-out) may lack
# some the texts name: it says it skipped, and why, unless it has them all.
partial=
if grep -q APPEND "$build/not-here.cmake" || ctest --test-dir "$build" -N -R '^left-out$' |
    grep -q 'Total Tests: [1-9]'; then
    partial=yes
fi
ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' > "$scratch/tests"
ctest --test-dir "$build" --print-labels | sed -n 's/^  //p' > "$scratch/labels"
cat "$scratch/build-targets" >> "$scratch/labels"
printf '%s\n' "$code" |
    grep -oE '\b(install|tools|release|fuzz|programs|digits|cross|keywait|mpfr)\.[A-Za-z0-9_*.-]*[A-Za-z0-9*]' |
    grep -vE '\.(cmake|md|cpp|h|pc|a|sh|txt|in|json|svg)$' | sort -u | while IFS= read -r name; do
    pattern=$(printf '%s' "$name" | sed 's/[.]/\\./g; s/[*]/.*/g')
    # A shell test of a build for another platform is known by its script.
    grep -qE "^$pattern(  #.*)?$" "$scratch/tests" || test -f "tests/${name%%.*}/${name#*.}.sh" ||
        echo "test $name"
done > "$scratch/names"
printf '%s\n' "$code" | grep -oE '\b[a-z]+_tests(_mpfr)?\b' | sort -u | while IFS= read -r label; do
    grep -qxF "$label" "$scratch/labels" || echo "label $label"
done >> "$scratch/names"
# Each pattern of tests/may-skip.txt matches a test of the build.
sed -e 's/#.*//' -e 's/[[:space:]]*$//' tests/may-skip.txt | grep . | while IFS= read -r pattern; do
    grep -qE -e "$pattern" "$scratch/tests" || echo "may-skip pattern $pattern"
done >> "$scratch/names"
if [ -z "$partial" ] && [ -s "$scratch/names" ]; then
    wrong="$wrong
$(cat "$scratch/names")"
    : > "$scratch/names"
fi
# Each shell test of the suite, tests/GROUP/NAME.sh, is listed in doc/testing.md.
sed -n 's/^\([a-z-]*\)\.\([a-z-]*\)$/\1 \2/p' "$scratch/tests" | while read -r group name; do
    test ! -f "tests/$group/$name.sh" || grep -qF "\`$group.$name\`" doc/testing.md ||
        echo "doc/testing.md lacks $group.$name"
done > "$scratch/unlisted"
test ! -s "$scratch/unlisted" || wrong="$wrong
$(cat "$scratch/unlisted")"
test -z "$wrong" || fail "named but not there:$wrong"
test ! -s "$scratch/names" || skip "the tests and labels the texts name are not all in $build," \
    "which leaves tests out (not-here.cmake, the test left-out): $(xargs < "$scratch/names")"
