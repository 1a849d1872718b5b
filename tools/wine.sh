#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs COMMAND with a Wine prefix of its own and one Wine server for all of it, stopped again on
# every path: a Wine program started while the last one's server shuts down may fail to start,
# and no other suite on this machine, nor the user's own Wine, shares the server.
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
