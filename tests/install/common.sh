# SPDX-License-Identifier: MIT
# shellcheck shell=sh disable=SC2034 # the steps that source it use what it sets
# What the install steps share, each sourcing it: tests/support/test.sh (a scratch folder of
# the step's own), their arguments, and make run as a user runs it. The stage step installs the
# build with STAGE_DIR as its prefix; the steps that need that tree only read it
# (tests/install/CMakeLists.txt declares which). The environment says what the build was
# configured with (VERSION, CONFIGURED: its prefix, LIBDIR: lib, or lib/<multiarch> in a build
# configured for /usr, TYPE: its build type in lower case), and, for a build for another
# machine, how to run its programs (RUN, the emulator), to read them (READELF, NM), and to
# build a consumer (CXX, CONSUMER_FLAGS).
# A step's usage: STEP.sh BUILD_DIR STAGE_DIR SOURCE_DIR
mkdir -p "${TMPDIR:-/tmp}"
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
build=$1 stage=$2 source=$3
RUN=${RUN:-} CONSUMER_FLAGS=${CONSUMER_FLAGS:-}
# shellcheck disable=SC2153 # CTest's environment sets them
version=$VERSION configured=$CONFIGURED libdir=$LIBDIR
# A program of the build's, under its emulator if it has one.
run() {
    # shellcheck disable=SC2086 # the emulator and its options
    $RUN "$@"
}

# The project's make installs no packages here.
export SETUP=no

# Every file below a folder, one a line, sorted.
filesIn() {
    (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# What the build installs below its prefix, as tests/install/files.txt lists it, for the
# components named, one a line, sorted (for another build, LIBDIR and TYPE in the environment).
installed() { # COMPONENT...
    awk -v wanted=" $* " -v libdir="$LIBDIR" -v type="${TYPE:-noconfig}" '
        /^#/ || NF == 0 { next }
        index(wanted, " " $1 " ") {
            gsub(/LIBDIR/, libdir, $2); gsub(/TYPE/, type, $2); print $2 }' \
        "$source/tests/install/files.txt" | LC_ALL=C sort
}

# Configures the consumer project (tests/consumer) in FOLDER to find the library in TREE.
configureConsumer() { # FOLDER TREE [CMAKE_ARGUMENT...]
    folder=$1 tree=$2
    shift 2
    # shellcheck disable=SC2086 # one word a setting
    cmake $CONSUMER_FLAGS ${CONSUMER_FLAGS:+"-DCMAKE_FIND_ROOT_PATH=$tree"} \
        -S "$source/tests/consumer" -B "$folder" -DCMAKE_PREFIX_PATH="$tree" "$@"
}
