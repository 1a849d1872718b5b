#!/bin/bash
# SPDX-License-Identifier: MIT
# The tree on a bare Debian system of the given release and architecture (this machine's, or
# one it runs natively, such as i386 on amd64), as new users and Debian's builders meet it: a
# minimal system (mmdebstrap's minbase, with git, make and sudo) made from the mirror this
# machine's apt uses, in WORK. Each route takes a fresh copy of it, one after the other, and
# they share apt's lists and downloads:
# - root: from a clean copy of the tree, the README's quick start exactly as written: make run
#   with an entry piped in, then make test, which must install what they need and pass;
# - person: a user in group sudo, under a login's umask (002), runs make run with no compiler
#   (one line, a quick stop), then sudo make run, then make run and make test as themselves
#   (the tree stays theirs), runs by hand the line make test printed, and runs make test again:
#   the whole suite, build/ kept; then make package, which needs nothing more;
# - clang: as root, make test with the release's Clang and CXXFLAGS=-Werror, nothing left out
#   and no skip unexpected (COMPLETE=yes);
# - package: the source package built as Debian's builders build it, with its Build-Depends
#   alone (apt-get build-dep), as a user who is not root, its tests run as parallel as theirs
#   (parallel=N, twice the processors); then that release's lintian, the packages' own tests
#   run by autopkgtest, and on unstable cme check dpkg;
# - cross-<arch>: Debian's cross build of the package for that architecture (a row of
#   tools/architectures.txt): crossbuild-essential and the Build-Depends for it, then
#   dpkg-buildpackage -a with the cross profile, which must build no test; its program then
#   passes the packages' own program test under qemu.
# Every mount and process of the chroots lives in mount and PID namespaces of this script's
# own, which end with it on every path; WORK is removed at the end, whatever happened.
# Usage: bare.sh RELEASE[/ARCH] WORK ROUTE...
set -euo pipefail
system=$1 work=$2
shift 2
release=${system%/*} arch=${system#*/}
test "$arch" != "$system" || arch=$(dpkg --print-architecture)
source=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
    printf 'test-bare %s: %s\n' "$system" "$*" >&2
    exit 1
}

# Outside the namespaces: make WORK, run the rest inside, and remove WORK once they have
# ended, so that nothing is mounted below it any more.
if [ -z "${CLOCKDRIFT_BARE_INSIDE:-}" ]; then
    test "$(id -u)" = 0 || fail "making and entering a chroot needs root"
    rm -rf --one-file-system "$work"
    mkdir -p "$work"
    work=$(cd "$work" && pwd)
    status=0
    CLOCKDRIFT_BARE_INSIDE=1 unshare --mount --pid --fork --kill-child --propagation private \
        bash "$0" "$system" "$work" "$@" || status=$?
    rm -rf --one-file-system "$work"
    exit "$status"
fi

log() {
    printf 'test-bare %s: %s\n' "$system" "$*"
}

# What each failed test of a CTest run wrote, from the run's log, then the log's end.
showFailure() { # LOG LINES
    sed -n '/\*\*\*Failed\|\*\*\*Timeout/,/^ *[0-9]*\/[0-9]* Test *#/p' "$1" | head -200
    tail -"$2" "$1"
}

# The tree as make package exports it (tracked files, uncommitted changes included): the
# upstream tarball and debian.tar.
bash "$source/tools/export-source.sh" "$work/source" > /dev/null
tarball=$(ls "$work/source"/clockdrift_*.orig.tar.xz)
tree=$(basename "$tarball" .orig.tar.xz | tr _ -)

# The base system, from this machine's mirror and, when it has one, its security mirror;
# unstable has neither updates nor security suites, and a mirror's copy of it may be past the
# Valid-Until date of its Release file (this system's apt alone is told to take it).
mirror=$(sh "$source/tools/mirror.sh")
options=()
if [ "$release" = sid ]; then
    sources=("deb $mirror $release main")
    options=(--aptopt='Acquire::Check-Valid-Until "false"')
else
    security=$(sh "$source/tools/mirror.sh" security)
    sources=("deb $mirror $release main" "deb $mirror $release-updates main")
    test -z "$security" || sources+=("deb $security $release-security main")
fi
log "making a minimal $arch system from $mirror${security:+ and $security}"
mmdebstrap --quiet --variant=minbase --architectures="$arch" --include=git,make,sudo \
    "${options[@]}" "$release" "$work/base.tar" "${sources[@]}" || fail "mmdebstrap failed"
mkdir -p "$work/lists/partial" "$work/archives/partial"

# A fresh copy of the base system at ROOT, with /proc, a pseudo-terminal device of its own and
# /dev/shm mounted, apt's lists and downloads shared with the other copies, and the host's
# name server and name.
chrootAt() {
    local root=$1
    mkdir -p "$root"
    tar -xf "$work/base.tar" -C "$root"
    mount -t proc proc "$root/proc"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
    mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount --bind "$work/lists" "$root/var/lib/apt/lists"
    mount --bind "$work/archives" "$root/var/cache/apt/archives"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    echo "127.0.1.1 $(hostname)" >> "$root/etc/hosts"
}

# A command in the chroot at ROOT as root's login shell has it, with no input.
inChroot() { # ROOT COMMAND
    env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        chroot "$1" /bin/sh -c "$2" < /dev/null
}

# A command in the chroot at ROOT as USER's login shell has it, in the folder of the tree,
# with no input, and the umask a login gives a user whose group is their own (Debian's
# USERGROUPS_ENAB), which runuser does not.
asUser() { # ROOT USER COMMAND
    env -i "$(command -v chroot)" "$1" /usr/sbin/runuser -l "$2" -c "umask 002 &&
        cd ~/clockdrift && $3" \
        < /dev/null
}

# The tree as a clone has it, in HOME/clockdrift of the chroot at ROOT, owned by USER.
unpackTree() { # ROOT HOME USER
    mkdir -p "$1$2/clockdrift"
    tar -xf "$tarball" -C "$1$2/clockdrift" --strip-components=1
    tar -xf "$work/source/debian.tar" -C "$1$2/clockdrift"
    inChroot "$1" "chown -R $3: $2"
}

# The source package in /build of the chroot at ROOT, as build-packages.sh takes it, unpacked
# too for apt-get build-dep, and all of it the builder's (nobody's).
sourcePackageIn() { # ROOT
    mkdir -p "$1/build"
    cp "$tarball" "$work/source/debian.tar" "$source/tools/build-packages.sh" \
        "$source/tests/package/lintian.sh" "$1/build/"
    tar -xf "$tarball" -C "$1/build"
    tar -xf "$work/source/debian.tar" -C "$1/build/$tree"
    inChroot "$1" 'chown -R nobody /build'
}

# Runs COMMAND, its output in LOG; on failure shows what failed and fails with MESSAGE.
must() { # LOG MESSAGE COMMAND...
    local logFile=$1 message=$2
    shift 2
    "$@" > "$logFile" 2>&1 || {
        showFailure "$logFile" 40
        fail "$message"
    }
}

report='The difference in number of seconds =  12776'

routeRoot() {
    local root=$work/root
    chrootAt "$root"
    unpackTree "$root" /root root
    log "root: make run, as the README has it"
    must "$work/run.log" "make run failed" inChroot "$root" 'cd /root/clockdrift &&
        printf "1\n" | make run'
    grep -qxF "$report" "$work/run.log" || fail "make run gave no report: $(cat "$work/run.log")"
    log "root: make test, as the README has it"
    must "$work/test.log" "make test failed" inChroot "$root" 'cd /root/clockdrift && make test'
    grep -h -e 'tests passed' -e installing "$work/run.log" "$work/test.log"
    ! grep -q '^skipped: left-out ' "$work/test.log" ||
        fail "make test as root: $(grep '^skipped: left-out ' "$work/test.log")"
    # Everything make run and make test need is there now: apt would install nothing more.
    missing=$(inChroot "$root" 'cd /root/clockdrift && apt-get -s build-dep ./' | grep '^Inst ' ||
        true)
    test -z "$missing" || fail "make test did not install: $missing"
    suite=$(sed -n 's/.* tests passed, 0 tests failed out of //p' "$work/test.log")
}

routePerson() {
    local root=$work/person
    chrootAt "$root"
    inChroot "$root" 'useradd --create-home --groups sudo person &&
        echo "person ALL=(ALL) NOPASSWD: ALL" > /etc/sudoers.d/person'
    unpackTree "$root" /home/person person
    log "person: make run with no compiler"
    local said status=0
    said=$(asUser "$root" person 'printf "1\n" | make run' 2>&1) || status=$?
    test "$status" != 0 || fail "make run without a compiler succeeded: $said"
    test "$(printf '%s\n' "$said" | wc -l)" = 1 || fail "make run without a compiler: $said"
    case $said in
    *"make run: no CMake or C++ compiler here: sudo apt-get update && sudo apt-get build-dep "*) ;;
    *) fail "make run without a compiler said: $said" ;;
    esac
    case $said in
    *"(or sudo make run).  Stop.") ;;
    *) fail "make run without a compiler said: $said" ;;
    esac
    log "person: sudo make run"
    must "$work/sudo-run.log" "sudo make run failed" asUser "$root" person \
        'printf "1\n" | sudo make run'
    grep -qxF "$report" "$work/sudo-run.log" || fail "sudo make run: $(cat "$work/sudo-run.log")"
    log "person: make run and make test as themselves"
    must "$work/person-run.log" "make run after sudo make run failed" asUser "$root" person \
        'printf "1\n" | make run'
    grep -qxF "$report" "$work/person-run.log" || fail "make run: $(cat "$work/person-run.log")"
    must "$work/person-test.log" "make test after sudo make run failed" asUser "$root" person \
        'make test'
    local line
    line=$(sed -n 's/^make test: Debian packages missing, left out until installed: //p' \
        "$work/person-test.log" | sed 's/ (or sudo make test)$//')
    test -n "$line" || fail "make test printed no line to install: $(cat "$work/person-test.log")"
    grep '^skipped: left-out ' "$work/person-test.log" ||
        fail "make test did not say what it left out"
    log "person: $line"
    # Run as a person at a terminal would, answering apt-get's question.
    must "$work/by-hand.log" "the line make test printed failed" asUser "$root" person \
        "yes | sh -c '$line'"
    log "person: make test again"
    must "$work/person-again.log" "make test after installing by hand failed" asUser "$root" \
        person 'make test'
    ! grep '^skipped: left-out ' "$work/person-again.log" ||
        fail "make test still leaves something out"
    grep 'tests passed' "$work/person-again.log"
    local again
    again=$(sed -n 's/.* tests passed, 0 tests failed out of //p' "$work/person-again.log")
    test -z "${suite:-}" || test "$again" = "$suite" ||
        fail "make test ran $again tests after installing by hand; as root, $suite"
    local foreign
    foreign=$(inChroot "$root" 'find /home/person/clockdrift ! -user person' | head -5)
    test -z "$foreign" || fail "not the person's after sudo make run: $foreign"

    # The line make test printed installed all of Build-Depends, and so all make package needs.
    # (Without the tests, which make test has run.)
    log "person: make package"
    must "$work/person-package.log" "make package after make test's line failed" asUser "$root" \
        person 'DEB_BUILD_OPTIONS=nocheck make package'
    grep '\.deb$' "$work/person-package.log"
}

routePackage() {
    local root=$work/package
    chrootAt "$root"
    sourcePackageIn "$root"
    log "package: apt-get build-dep on the tree"
    must "$work/build-dep.log" "apt-get build-dep failed" inChroot "$root" "apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends \
        ./build/$tree"
    log "package: dpkg-buildpackage as nobody, with the tests, as parallel as Debian's builders"
    must "$work/package.log" "the package build failed" inChroot "$root" "cd /build &&
        runuser -u nobody -- env HOME=/build DEB_BUILD_OPTIONS=parallel=$((2 * $(nproc))) \
        sh build-packages.sh ."
    grep -q "tests passed, 0 tests failed" "$work/package.log" || fail "the build ran no tests"
    # No warning for the project's developers from this release's CMake: such warnings fail.
    # (Its /tmp is this run's own: the chroot lies in WORK, which this run made.)
    must "$work/warnings.log" "this release's CMake warns the project's developers" \
        inChroot "$root" "runuser -u nobody -- cmake -S /build/$tree -B /tmp/warnings \
        -Werror=dev -Werror=deprecated"
    grep -e 'tests passed' -e '^skipped: ' "$work/package.log"

    log "package: lintian of Debian $release, then the packages' own tests"
    must "$work/tools.log" "lintian and autopkgtest would not install" inChroot "$root" \
        'DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends lintian \
        autopkgtest'
    # As nobody, as lintian would have it.
    must "$work/lintian.log" "lintian (above)" inChroot "$root" 'cd /build &&
        runuser -u nobody -- env HOME=/build sh lintian.sh /build/clockdrift_*.changes'
    cat "$work/lintian.log"
    must "$work/autopkgtest.log" "autopkgtest failed" inChroot "$root" 'cd /build &&
        autopkgtest clockdrift_*.deb libclockdrift-digits-dev_*.deb clockdrift_*.dsc -- null'
    # autopkgtest stamps each line of its summary with the time.
    sed 's/^autopkgtest \[[0-9:]*\]: //' "$work/autopkgtest.log" |
        grep -E '^(@@@@* summary|[a-z0-9-]+ +(PASS|FAIL|SKIP|FLAKY|ERROR))'
    # What Debian's tools of tomorrow ask of the packaging: cme reads it as unstable's
    # packaging model has it, and fails on what that no longer takes. (It asks the archive
    # about each package too, which fails here for want of the network: warnings alone.)
    if [ "$release" = sid ]; then
        must "$work/cme.log" "cme check dpkg failed" inChroot "$root" "apt-get install -y -q \
            --no-install-recommends cme libconfig-model-dpkg-perl && cd /build/$tree &&
            cme check dpkg"
        log "package: cme check dpkg found no error"
    fi
}

routeClang() {
    local root=$work/clang
    chrootAt "$root"
    unpackTree "$root" /root root
    log "clang: make test with Clang, CXXFLAGS=-Werror"
    must "$work/clang.log" "make test with Clang failed" inChroot "$root" "apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang &&
        cd /root/clockdrift && CXX=clang++ CC=clang CXXFLAGS=-Werror make test COMPLETE=yes"
    grep -h 'tests passed' "$work/clang.log"
    log "clang: passed with $(inChroot "$root" 'clang++ --version' | sed -n 1p)"
}

routeCross() { # ARCH
    local root=$work/cross-$1 host=$1
    local qemu
    qemu=$(sh "$source/tools/architectures.sh" --of "$host" qemu) ||
        fail "no architecture $host in tools/architectures.txt"
    chrootAt "$root"
    sourcePackageIn "$root"
    log "cross-$host: crossbuild-essential-$host and the Build-Depends for $host"
    must "$work/cross-dep.log" "the cross build's packages would not install" inChroot "$root" \
        "dpkg --add-architecture $host && apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        crossbuild-essential-$host &&
        DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends \
        -a $host -P cross,nocheck ./build/$tree"
    # Without nocheck, as a cross build may be asked for: the tests' packages for the host
    # cannot all be installed (locales), so their check is left out (-d), and the build must
    # leave the tests out itself, as dh_auto_test does in a cross build.
    log "cross-$host: dpkg-buildpackage -a $host -Pcross -d as nobody"
    must "$work/cross.log" "the cross build failed" inChroot "$root" "cd /build &&
        runuser -u nobody -- env HOME=/build sh build-packages.sh . -a $host -Pcross -d"
    ! grep -e '_tests' -e 'tests passed' "$work/cross.log" ||
        fail "the cross build built or ran tests"
    local deb
    deb=$(ls "$root"/build/clockdrift_*_"$host".deb) || fail "no clockdrift package for $host"
    dpkg-deb -x "$deb" "$root/unpacked"
    # The program's own test, its clockdrift the cross-built one, run by qemu on the
    # libraries the chroot holds for that architecture.
    mkdir -p "$work/bin"
    printf '#!/bin/sh\nexec %s -L %s %s "$@"\n' "$qemu" "$root" \
        "$root/unpacked/usr/bin/clockdrift" > "$work/bin/clockdrift"
    chmod +x "$work/bin/clockdrift"
    # Run by hand, as autopkgtest does not: its scratch folder is its own, and removed.
    mkdir "$work/tmp"
    must "$work/cross-test.log" "the $host program failed the package's test" \
        env PATH="$work/bin:$PATH" TMPDIR="$work/tmp" sh "$source/debian/tests/program"
    test -z "$(ls -A "$work/tmp")" || fail "debian/tests/program left: $(ls "$work/tmp")"
    log "cross-$host: $(grep -c '^ok: ' "$work/cross-test.log") entries as the package's test wants"
}

for route; do
    case $route in
    root) routeRoot ;;
    person) routePerson ;;
    clang) routeClang ;;
    package) routePackage ;;
    cross-*) routeCross "${route#cross-}" ;;
    *) fail "no route $route" ;;
    esac
done
log "passed: $*"
