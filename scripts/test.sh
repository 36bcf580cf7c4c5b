#!/usr/bin/env bash
# Installs what is missing, builds, runs every test through CTest, then checks the
# formatting. Fails when the tests or the format check fail, after running both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

status=0
ctest --test-dir build --output-on-failure -j"$(nproc)" || status=1
scripts/check-format.sh || status=1
exit "$status"
