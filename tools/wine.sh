#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs COMMAND with a Wine prefix of its own and one Wine server for the whole of it: a Wine
# program started while the last one's server is shutting down now and then fails to start,
# and a prefix of its own means no other suite on this machine (nor the user's own Wine)
# shares that server. The server beside WINE is stopped again on every path.
# Usage: wine.sh WINE PREFIX COMMAND...
set -eu
wine=$1
WINEPREFIX=$(mkdir -p "$2" && cd "$2" && pwd)
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
shift 2
server=$(dirname "$wine")/wineserver
"$server" -k 2> /dev/null || true
"$server" -p
trap '"$server" -k' EXIT
"$wine" wineboot --init > /dev/null 2>&1
"$@"
