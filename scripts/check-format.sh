#!/usr/bin/env bash
# Fails when a tracked .cpp or .h file differs from what clang-format makes of it
# with the repository's .clang-format, and names each such file.
# Usage: scripts/check-format.sh   (CLANG_FORMAT picks another clang-format binary)
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
command -v "$clang_format" >/dev/null || { echo "check-format: $clang_format not found" >&2; exit 2; }

unformatted=0
while IFS= read -r -d '' file; do
  if ! "$clang_format" --style=file "$file" | cmp -s - "$file"; then
    echo "not formatted: $file"
    unformatted=$((unformatted + 1))
  fi
done < <(git ls-files -z -- '*.cpp' '*.h')

if [ "$unformatted" -gt 0 ]; then
  echo "check-format: $unformatted file(s) differ from clang-format; run clang-format -i on them" >&2
  exit 1
fi
