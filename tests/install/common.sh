# SPDX-License-Identifier: MIT
# shellcheck shell=sh disable=SC2034 # the steps that source it use what it sets
# What the install steps share, each sourcing it: their arguments, a scratch folder of the
# step's own under the temporary folder (removed at the end), what the build was configured
# with, and make run as a user runs it. The stage step stages the tree in STAGE_DIR, which the
# steps that need it only read (tests/install/CMakeLists.txt declares which).
# A build for another machine says, in the environment, how to run its programs (RUN, the
# emulator), to read them (READELF, NM), and to build a consumer (CXX, CONSUMER_FLAGS).
# A step's usage: STEP.sh BUILD_DIR STAGE_DIR SOURCE_DIR
set -eu
build=$1 staged=$2 source=$3
RUN=${RUN:-} CONSUMER_FLAGS=${CONSUMER_FLAGS:-}
# A program of the build's, under its emulator if it has one.
run() {
    # shellcheck disable=SC2086 # the emulator and its options
    $RUN "$@"
}
prefix=/opt/clockdrift-test
stage=$staged/destdir$prefix
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cached() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
# lib, or lib/<multiarch> in a build configured for /usr
libdir=$(cached CMAKE_INSTALL_LIBDIR)
version=$(cached CMAKE_PROJECT_VERSION)
configured=$(cached CMAKE_INSTALL_PREFIX)

fail() {
    printf '%s\n' "$*" >&2
    exit 1
}

# The project's make is run as a user runs it from a shell, with none of the make variables of
# whoever runs the tests (make test PREFIX=/usr hands its PREFIX down in MAKEFLAGS), and
# installing no packages.
unset MAKEFLAGS MAKELEVEL MFLAGS MAKEOVERRIDES PREFIX BUILD_TYPE BUILD PRESET DESTDIR CMAKE_FLAGS
export SETUP=no

# Every file below a folder, one a line, sorted.
filesIn() {
    (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# Configures the consumer project (tests/consumer) in FOLDER to find the library in TREE. A
# build for another machine configures it with its toolchain, which re-roots every path it
# searches: TREE is named a root too.
configureConsumer() { # FOLDER TREE [CMAKE_ARGUMENT...]
    folder=$1 tree=$2
    shift 2
    # shellcheck disable=SC2086 # one word a setting
    cmake $CONSUMER_FLAGS ${CONSUMER_FLAGS:+"-DCMAKE_FIND_ROOT_PATH=$tree"} \
        -S "$source/tests/consumer" -B "$folder" -DCMAKE_PREFIX_PATH="$tree" "$@"
}
