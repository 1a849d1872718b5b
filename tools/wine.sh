#!/bin/sh
# SPDX-License-Identifier: MIT
# COMMAND with a Wine prefix and one server of its own, stopped on every path: a program started
# while the last one's server shuts down may fail to start.
# Usage: wine.sh WINE PREFIX COMMAND...
set -eu
wine=$1
WINEPREFIX=$(mkdir -p "$2" && cd "$2" && pwd)
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}"
shift 2
server=$(dirname "$wine")/wineserver
"$server" -k 2> /dev/null || true
"$server" -p
trap '"$server" -k' EXIT
"$wine" wineboot --init > /dev/null 2>&1
"$@"
