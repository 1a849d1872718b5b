#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints, when commands LABEL (a make target) needs are missing, the one line that says which
# and installs the Debian packages that bring them; nothing when all are there. make stops
# with that line.
# Usage: need.sh LABEL COMMAND=PACKAGE...
set -eu
label=$1
shift
commands='' packages=''
for pair; do
    command=${pair%%=*} package=${pair#*=}
    command -v "$command" > /dev/null && continue
    commands="${commands:+$commands, }$command"
    case " $packages " in
    *" $package "*) ;;
    *) packages="$packages $package" ;;
    esac
done
test -n "$commands" || exit 0
sudo=sudo
test "$(id -u)" != 0 || sudo=
echo "$label needs $commands: ${sudo:+$sudo }apt-get update &&" \
    "${sudo:+$sudo }apt-get install${packages}"
