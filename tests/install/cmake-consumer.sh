#!/bin/sh
# SPDX-License-Identifier: MIT
# A CMake project uses the staged library.
# Usage: cmake-consumer.sh BUILD_DIR STAGE_DIR SOURCE_DIR
. "$(dirname "$0")/common.sh"

configureConsumer "$scratch/consumer" "$stage"
cmake --build "$scratch/consumer"
$RUN "$scratch/consumer/consumer"
