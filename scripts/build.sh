#!/usr/bin/env bash
# Configures and builds Keyhaven into ./build with Ninja; a warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEYHAVEN_WERROR=ON >/dev/null
cmake --build build
