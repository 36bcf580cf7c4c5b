#!/usr/bin/env bash
# Installs what is missing, builds, runs every test through CTest, runs each fuzz target
# for a few seconds when clang is there, then checks the formatting. Fails when any of
# them fails, after running all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
scripts/build.sh

status=0
ctest --test-dir build --output-on-failure -j"$(nproc)" || status=1
if command -v clang++-14 >/dev/null || command -v clang++ >/dev/null; then
  scripts/fuzz.sh 5 || status=1
fi
scripts/check-format.sh || status=1
exit "$status"
