#!/bin/sh
# SPDX-License-Identifier: MIT
# Configures a build folder when make's recipe runs: from the preset when it has never been
# configured, with the settings given; afterwards only for the settings given that differ from
# its cache, those alone, so that what was asked for before is kept. A folder of another
# user's is left alone, with one line saying how to get out.
# Usage: configure.sh PRESET BUILD [-DNAME[:TYPE]=VALUE ...]
set -eu
preset=$1 build=$2
shift 2
source=$(cd "$(dirname "$0")/.." && pwd)
cmake=${CMAKE:-cmake}
if [ -e "$build" ] && [ "$(stat -c %u "$build")" != "$(id -u)" ]; then
    echo "$build belongs to $(stat -c %U "$build"), not to $(id -un): remove it" \
        "(sudo rm -rf $build) or build in another folder (make BUILD=build-mine)" >&2
    exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    exec "$cmake" --preset "$preset" -S "$source" -B "$build" "$@"
fi

# Whether the cache has the setting's name with its value, whatever its type.
holds() { # -DNAME[:TYPE]=VALUE
    definition=${1#-D}
    name=${definition%%=*}
    awk -v name="${name%%:*}" -v value="${definition#*=}" '
        index($0, name ":") == 1 && substr($0, index($0, "=") + 1) == value { found = 1 }
        END { exit !found }' "$build/CMakeCache.txt"
}
# Those that differ, each one word (a value may hold spaces), in place of the arguments.
for setting; do
    shift
    case $setting in
    -D*=*) holds "$setting" || set -- "$@" "$setting" ;;
    esac
done
test "$#" -gt 0 || exit 0
echo "$build: configuring it again for $*"
exec "$cmake" -S "$source" -B "$build" "$@"
