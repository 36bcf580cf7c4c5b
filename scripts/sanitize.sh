#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every test there. Any sanitizer report fails the test it happens
# in, also inside a program a test starts; the one leak suppressed is the known one
# inside the system's D-Bus library (scripts/lsan-suppressions.txt).
# Usage: scripts/sanitize.sh [CTEST ARGUMENTS...]   (CXX=clang++ before the first run picks clang)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests

build=build-asan
if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEYHAVEN_BUILD_BENCH=OFF -DKEYHAVEN_HARDENING=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j"$(nproc)"

# A report aborts the process: no test can take it for an expected exit status.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:check_initialization_order=1
export UBSAN_OPTIONS=abort_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
