#!/bin/bash
# SPDX-License-Identifier: MIT
# The tree on a bare Debian system of the given release, as a new user meets it: a minimal
# system (mmdebstrap's minbase, with git and make) made from the mirror this machine's apt
# uses, in WORK. In one copy of it, as root and from a clean copy of the tree, the README's
# quick start exactly as written: make run with an entry piped in, then make test, which must
# install what they need themselves and pass. In another, the source package built as Debian's
# builders build it, with its Build-Depends alone installed (apt-get build-dep), as a user who
# is not root, its tests run by debhelper; then that release's lintian on the result, and the
# packages' own tests (debian/tests) run by autopkgtest with the packages installed. Every
# mount and process of the chroots lives in mount and PID namespaces of this script's own,
# which end with it on every path; WORK is removed at the end.
# Usage: test-bare.sh RELEASE WORK
set -euo pipefail
release=$1 work=$2
source=$(cd "$(dirname "$0")/.." && pwd)

fail() {
    printf 'test-bare %s: %s\n' "$release" "$*" >&2
    exit 1
}

# Outside the namespaces: make WORK, run the rest inside, and remove WORK once they have
# ended, so that nothing is mounted below it any more.
if [ -z "${CLOCKDRIFT_BARE_INSIDE:-}" ]; then
    test "$(id -u)" = 0 || fail "making and entering a chroot needs root"
    command -v mmdebstrap > /dev/null || fail "mmdebstrap is not installed (Debian: mmdebstrap)"
    rm -rf --one-file-system "$work"
    mkdir -p "$work"
    work=$(cd "$work" && pwd)
    status=0
    CLOCKDRIFT_BARE_INSIDE=1 unshare --mount --pid --fork --kill-child --propagation private \
        bash "$0" "$release" "$work" || status=$?
    rm -rf --one-file-system "$work"
    exit "$status"
fi

log() {
    printf 'test-bare %s: %s\n' "$release" "$*"
}

# What each failed test of a CTest run wrote, from the run's log.
failedTests() { # LOG
    sed -n '/\*\*\*Failed\|\*\*\*Timeout/,/^ *[0-9]*\/[0-9]* Test *#/p' "$1" | head -200
}

# The tree as make package exports it (tracked files, uncommitted changes included): the
# upstream tarball and debian.tar.
bash "$source/package/export-source.sh" "$work/source" > /dev/null
tarball=$(ls "$work/source"/clockdrift_*.orig.tar.xz)
tree=$(basename "$tarball" .orig.tar.xz | tr _ -)

# The base system, from this machine's mirror and, when it has one, its security mirror.
mirror=$(sh "$source/cmake/mirror.sh")
security=$(sh "$source/cmake/mirror.sh" security)
sources=("deb $mirror $release main" "deb $mirror $release-updates main")
test -z "$security" || sources+=("deb $security $release-security main")
log "making a minimal system from $mirror"
mmdebstrap --quiet --variant=minbase --include=git,make "$release" "$work/base.tar" \
    "${sources[@]}" || fail "mmdebstrap failed"

# A copy of the base system at ROOT, with /proc, a pseudo-terminal device of its own and
# /dev/shm mounted, and the host's name server.
chrootAt() {
    local root=$1
    mkdir -p "$root"
    tar -xf "$work/base.tar" -C "$root"
    mount -t proc proc "$root/proc"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
    mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# A command in the chroot at ROOT as root's login shell has it, with no input.
inChroot() { # ROOT COMMAND
    env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        chroot "$1" /bin/sh -c "$2" < /dev/null
}

# The quick start: the tree as a clone has it, then the README's two commands.
quick=$work/quick
chrootAt "$quick"
mkdir -p "$quick/root/clockdrift"
tar -xf "$tarball" -C "$quick/root/clockdrift" --strip-components=1
tar -xf "$work/source/debian.tar" -C "$quick/root/clockdrift"
log "make run, as the README has it"
inChroot "$quick" 'cd /root/clockdrift && printf "1\n" | make run' > "$work/run.log" 2>&1 || {
    tail -40 "$work/run.log"
    fail "make run failed"
}
grep -qx 'The difference in number of seconds =  12776' "$work/run.log" || {
    cat "$work/run.log"
    fail "make run gave no report"
}
log "make test, as the README has it"
inChroot "$quick" 'cd /root/clockdrift && make test' > "$work/test.log" 2>&1 || {
    failedTests "$work/test.log"
    tail -40 "$work/test.log"
    fail "make test failed"
}
grep -E 'tests passed|installing' "$work/run.log" "$work/test.log" | sed 's/^[^:]*://'
# Everything make run and make test need is there now: nothing was left out.
wanted=$(awk '$1 == "run" || $1 == "test" { $1 = ""; print }' "$source/cmake/packages.txt")
inChroot "$quick" "dpkg-query -W -f='\${db:Status-Status} \${Package}\n' $(echo $wanted)" \
    > "$work/installed" 2>&1 || true
for package in $wanted; do
    grep -qx "installed $package" "$work/installed" || fail "make test did not install $package"
done

# The source package with its Build-Depends alone, built by a user who is not root.
pkg=$work/package
chrootAt "$pkg"
mkdir -p "$pkg/build"
cp "$tarball" "$work/source/debian.tar" "$pkg/build/"
tar -xf "$tarball" -C "$pkg/build"
tar -xf "$work/source/debian.tar" -C "$pkg/build/$tree"
log "apt-get build-dep on the tree"
inChroot "$pkg" "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q \
    --no-install-recommends ./build/$tree" > "$work/build-dep.log" 2>&1 || {
    tail -40 "$work/build-dep.log"
    fail "apt-get build-dep failed"
}
cp "$source/package/build-source.sh" "$pkg/build/"
inChroot "$pkg" 'chown -R nobody /build'
log "dpkg-buildpackage as nobody, with the tests"
inChroot "$pkg" 'cd /build && runuser -u nobody -- env HOME=/build sh build-source.sh .' \
    > "$work/package.log" 2>&1 || {
    failedTests "$work/package.log"
    tail -60 "$work/package.log"
    fail "the package build failed"
}
grep -q "tests passed, 0 tests failed" "$work/package.log" || fail "the package build ran no tests"
grep 'tests passed' "$work/package.log"

log "lintian of Debian $release on the packages, then their own tests"
inChroot "$pkg" 'DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    lintian autopkgtest' > "$work/tools.log" 2>&1 || {
    tail -20 "$work/tools.log"
    fail "lintian and autopkgtest would not install"
}
# As nobody, as lintian would have it. The Standards-Version is the one Debian 12's lintian
# knows: Debian 13's finds it out of date (an information, which no version can avoid in both,
# as Debian 12's warns of one it does not know).
tags=$(inChroot "$pkg" 'cd /build && runuser -u nobody -- env HOME=/build lintian --pedantic -I \
    -E --tag-display-limit 0 /build/*.changes' 2>&1) || fail "lintian failed: $tags"
tags=$(printf '%s\n' "$tags" | grep -v '^I: clockdrift source: out-of-date-standards-version ' ||
    true)
test -z "$tags" || fail "lintian: $tags"
# The packages' own tests (debian/tests), with the packages installed into this system.
inChroot "$pkg" 'cd /build && autopkgtest clockdrift_*.deb libclockdrift-digits-dev_*.deb \
    clockdrift_*.dsc -- null' > "$work/autopkgtest.log" 2>&1 || {
    tail -40 "$work/autopkgtest.log"
    fail "autopkgtest failed"
}
sed -n '/^@@@@* summary/,$p' "$work/autopkgtest.log"
log "passed: make run and make test set themselves up; the packages built with their" \
    "Build-Depends alone, lintian had nothing to say and their own tests passed"
