#!/bin/sh
# SPDX-License-Identifier: MIT
# A CMake project uses the staged library.
# Usage: cmake-consumer.sh BUILD_DIR STAGE_DIR SOURCE_DIR
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

configureConsumer "$scratch/consumer" "$stage"
cmake --build "$scratch/consumer"
run "$scratch/consumer/consumer"
