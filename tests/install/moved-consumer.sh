#!/bin/sh
# SPDX-License-Identifier: MIT
# Installed, then moved elsewhere: the CMake package finds itself where it now is, and so
# does the .pc file, but for a build configured for /usr, whose file names /usr.
# Usage: moved-consumer.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

cmake --install "$build" --prefix "$scratch/installed" > /dev/null
rm -f "$build/install_manifest.txt"
mv "$scratch/installed" "$scratch/moved"
configureConsumer "$scratch/consumer" "$scratch/moved"
cmake --build "$scratch/consumer"
run "$scratch/consumer/consumer"
case $scratch in
*"'"*) skip "all passed but pkg-config, which gives no flags for a path with a single quote:" \
    "$scratch" ;;
esac
if [ "$configured" != /usr ]; then
    PKG_CONFIG_PATH=$scratch/moved/$libdir/pkgconfig RUN=$RUN \
        sh "$source/tests/consumer/pkg-config.sh" "$scratch/pkg-config"
fi
