#!/bin/sh
# SPDX-License-Identifier: MIT
# Every source, script and CMake file of the tree says its licence in an
# SPDX-License-Identifier: MIT line among its first three.
# Usage: licence-lines.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
source=$1
bash "$source/tools/source-files.sh" | grep -E -e '\.(cpp|c|h|sh|cmake|cmake\.in|pc\.in|1\.in)$' \
    -e '(^|/)CMakeLists\.txt$' -e '\.mk$' \
    -e '^(Makefile|\.ci/run|debian/rules|debian/tests/(program|library))$' \
    > "$scratch/files"
test -s "$scratch/files" || fail "no files found in $source"
missing=$(cd "$source" && while IFS= read -r file; do
    head -3 "$file" | grep -q 'SPDX-License-Identifier: MIT' || echo "$file"
done < "$scratch/files")
test -z "$missing" || fail "no SPDX-License-Identifier line in: $(echo "$missing" | xargs)"
