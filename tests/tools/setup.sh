#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/setup.sh, which make and .ci/run call first, in a tree of the test's own whose path
# holds a space and a quote: what it asks apt, installs, or says in each case, with stand-ins
# for apt-get (which answers as its files say) and id; then the line it prints, run as a person
# would run it.
# Usage: setup.sh SOURCE_DIR
# shellcheck source=../support/test.sh disable=SC2016 # the stand-ins' texts, as they are
. "$(dirname "$0")/../support/test.sh"
source=$1
export SCRATCH="$scratch"
standIns
tree="$scratch/o'brien's tree"
mkdir -p "$tree/tools" "$tree/debian"
cp "$source/tools/setup.sh" "$tree/tools/"
: > "$tree/debian/control"
# apt-get's stand-in writes each call to calls: -s, its verb, the profile, the packages asked to
# install. A simulation names as missing the packages of missing-build-dep (for build-dep), and
# those asked for that missing-install lists, and an upgrade of one installed, which is not
# missing; a call fails as often as failures-<verb> says (the simulations' verb being s).
cat > "$bin/apt-get" << 'EOF'
#!/bin/sh
simulate= verb= profile= packages=
while [ "$#" -gt 0 ]; do
    case $1 in
    -s) simulate=-s ;;
    -P) profile=" -P $2" && shift ;;
    -*) ;;
    update | install | build-dep) verb=$1 ;;
    *) if [ "$verb" = build-dep ]; then
           test "$1" = "$TREE" || { echo "apt-get stand-in: not the tree: $1" >&2; exit 100; }
       else
           packages="$packages $1"
       fi ;;
    esac
    shift
done
echo "${simulate:+-s }$verb$profile$packages" >> "$SCRATCH/calls"
counter=$SCRATCH/failures-$verb
test -z "$simulate" || counter=$SCRATCH/failures-s
failures=$(cat "$counter" 2> /dev/null || echo 0)
if [ "$failures" -gt 0 ]; then
    echo $((failures - 1)) > "$counter"
    echo "E: Unable to locate package"
    exit 100
fi
test -n "$simulate" || exit 0
if [ "$verb" = build-dep ]; then
    missing=$(cat "$SCRATCH/missing-build-dep")
else
    missing=$(for p in $packages; do grep -qx "$p" "$SCRATCH/missing-install" && echo "$p"; done)
fi
echo "Inst installed [1] (2 Debian:12)"
for p in $missing; do echo "Inst $p (1 Debian:12)"; done
EOF
printf '#!/bin/sh\ntest "$1" = -u && echo "$FAKE_UID"\n' > "$bin/id"
chmod +x "$bin"/*
# A PATH without CMake or a C++ compiler: every other command of this machine's.
bare=$scratch/bare
mkdir -p "$bare"
for tool in /usr/bin/* /bin/*; do
    case ${tool##*/} in
    cmake | c++ | g++) ;;
    *) ln -sf "$tool" "$bare/" ;;
    esac
done

# One case: the user, SETUP, whether a package build is running, what a simulated build-dep
# and install find missing, how often the simulation, apt-get install and apt-get update fail
# (S/I/U), the compilers, the arguments ([--check|--need] LABEL: WHAT [PACKAGE...]); then what
# apt-get was asked to do (a call a line), the exit status and what was said (a pattern; empty:
# nothing at all).
check() { # NAME UID SETUP PACKAGE_BUILD MISSING FAILURES TOOLS ARGUMENTS CALLS STATUS SAID
    name=$1
    rm -f "$scratch/calls"
    # shellcheck disable=SC2086 # a word a package
    printf '%s\n' ${5%/*} > "$scratch/missing-build-dep"
    # shellcheck disable=SC2086
    printf '%s\n' ${5#*/} > "$scratch/missing-install"
    echo "${6%%/*}" > "$scratch/failures-s"
    echo "${6#*/}" | cut -d/ -f1 > "$scratch/failures-build-dep"
    echo "${6#*/}" | cut -d/ -f1 > "$scratch/failures-install"
    echo "${6##*/}" > "$scratch/failures-update"
    path=$bin:$PATH
    test "$7" = compilers || path=$bin:$bare
    option=
    label=${8%%: *}
    case $label in
    --check\ * | --need\ *) option=${label%% *} label=${label#* } ;;
    esac
    status=0
    # shellcheck disable=SC2086 # one word an argument
    env PATH="$path" TREE="$tree" FAKE_UID="$2" SETUP="$3" DEB_RULES_REQUIRES_ROOT="$4" \
        sh "$tree/tools/setup.sh" $option "$label" ${8#*: } > "$scratch/said" 2>&1 ||
        status=$?
    calls=$(cat "$scratch/calls" 2> /dev/null || true)
    test "$calls" = "$9" || fail "$name: apt-get was asked: [$calls], not [$9]"
    test "$status" = "${10}" || fail "$name: exit status $status, not ${10}: $(cat "$scratch/said")"
    if [ -z "${11}" ]; then
        test ! -s "$scratch/said" || fail "$name: said [$(cat "$scratch/said")]"
    else
        grep -qx -- "${11}" "$scratch/said" || fail "$name: said [$(cat "$scratch/said")]"
    fi
}

c=compilers
# The tree as the line quotes it, as a pattern.
t="'$(printf '%s' "$tree" | sed "s/'/'\\\\''/g" | sed 's/[][\.*^$]/\\&/g')'"
x="make test: installing the Debian packages it needs"
failed="make test: apt-get failed (above); make test SETUP=no goes on without"
check "all there" 0 yes "" "/" 0/0/0 $c "make test: test" "-s build-dep" 0 ''
check "root, some missing" 0 yes "" "a b/" 0/0/0 $c "make test: test" "-s build-dep
build-dep" 0 "$x: a b"
check "root, the build's alone" 0 yes "" "a/" 0/0/0 $c "make run: run" "-s build-dep -P nocheck
build-dep -P nocheck" 0 "make run: installing the Debian packages it needs: a"
check "root, packages of its own" 0 yes "" "a/p" 0/0/0 $c "ci: test p q" "-s build-dep
-s install p q
build-dep
install p q" 0 "ci: installing the Debian packages it needs: a p"
check "root, apt cannot tell (no lists)" 0 yes "" "/" 1/1/0 $c "make test: test" "-s build-dep
build-dep
update
build-dep" 0 "$x: what apt cannot find here yet"
check "root, old lists" 0 yes "" "a/" 0/1/0 $c "make test: test" "-s build-dep
build-dep
update
build-dep" 0 "$x: a"
check "root, no mirror" 0 yes "" "a/" 0/2/0 $c "make test: test" "-s build-dep
build-dep
update
build-dep" 1 "$failed"
check "root, no mirror to update from" 0 yes "" "a/" 0/1/1 $c "make test: test" "-s build-dep
build-dep
update" 1 "$failed"
check "root, no compiler yet" 0 yes "" "cmake/" 0/0/0 none "make run: run" \
    "-s build-dep -P nocheck
build-dep -P nocheck" 1 "make run: no CMake or C++ compiler here (Debian: cmake and g++)"
check "not root" 1000 yes "" "a/" 0/0/0 $c "make test: test" "-s build-dep" 0 \
    "make test: Debian packages missing, left out until installed: sudo apt-get update && sudo apt-get build-dep $t (or sudo make test)"
check "not root, no compiler" 1000 yes "" "cmake/" 0/0/0 none "make run: run" \
    "-s build-dep -P nocheck" 1 \
    "make run: Debian packages missing, left out until installed: sudo apt-get update && sudo apt-get build-dep -P nocheck $t (or sudo make run)"
for no in no 0 off false; do
    check "SETUP=$no" 0 $no "" "a/" 0/0/0 $c "make test: test" "" 0 ''
done
check "SETUP=no, no compiler" 0 no "" "" 0/0/0 none "make run: run" "" 1 \
    "make run: no CMake or C++ compiler here (Debian: cmake and g++)"
check "in a package build" 0 yes no "a/" 0/0/0 $c "make test: test" "" 0 ''

# Before any recipe, make asks only whether it can build at all: a line when it cannot and no
# one here can install what it needs, printed on standard output for make to stop with.
check "check, can build" 1000 yes "" "a/" 0/0/0 $c "--check make run: run" "" 0 ''
check "check, not root" 1000 yes "" "cmake/" 0/0/0 none "--check make run: run" \
    "-s build-dep -P nocheck" 0 \
    "make run: no CMake or C++ compiler here: sudo apt-get update && sudo apt-get build-dep -P nocheck $t (or sudo make run)"
check "check, root installs" 0 yes "" "cmake/" 0/0/0 none "--check make run: run" \
    "-s build-dep -P nocheck" 0 ''
check "check, SETUP=no" 0 no "" "cmake/" 0/0/0 none "--check make run: run" "" 0 \
    "make run: no CMake or C++ compiler here (Debian: cmake and g++)"
# What a make target lacks, in one line, whatever SETUP says.
check "need" 1000 no "" "/p" 0/0/0 $c "--need make lint: none p q" "-s install p q" 0 \
    "make lint needs p: sudo apt-get update && sudo apt-get install p q"
check "need, nothing" 0 yes "" "/" 0/0/0 $c "--need make lint: none p" "-s install p" 0 ''

# The line a person is given, run as they would run it: apt-get gets the tree's path whole.
echo a > "$scratch/missing-build-dep"
: > "$scratch/failures-s"
said=$(env -u DEB_RULES_REQUIRES_ROOT PATH="$bin:$PATH" FAKE_UID=1000 SETUP=yes \
    sh "$tree/tools/setup.sh" "make test" test 2>&1)
line=${said#*: Debian packages missing, left out until installed: }
line=${line% (or sudo make test)}
rm -f "$scratch/calls"
printf '#!/bin/sh\nexec "$@"\n' > "$bin/sudo"
chmod +x "$bin/sudo"
PATH="$bin:$PATH" TREE="$tree" sh -c "$line" || fail "the line [$line] failed"
test "$(cat "$scratch/calls")" = "update
build-dep" || fail "the line [$line] asked apt-get: $(cat "$scratch/calls")"
