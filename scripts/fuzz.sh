#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for SECONDS seconds from its seeds and the corpus of earlier
# runs (build-fuzz/corpus/<target>/, kept between runs). Prints one line per target and
# fails when any target finds an error; the input that shows it is saved in
# build-fuzz/artifacts/<target>/ and the run's output in build-fuzz/logs/<target>.log.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]   (5 as a smoke test, 0 only builds;
#   scripts/fuzz-campaign.sh runs a campaign and tabulates executions and coverage)
#   Replay one input: build-fuzz/bin/<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift

compiler=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}
[ -n "$compiler" ] || { echo "fuzz: clang++ not found (scripts/install-deps.sh --tests installs it)" >&2; exit 2; }
symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer UBSAN_SYMBOLIZER_PATH=$symbolizer

# Runs a command, showing its output only when it fails.
quietly() {
  local output
  if ! output=$("$@" 2>&1); then
    echo "$output" >&2
    echo "fuzz: failed: $*" >&2
    return 1
  fi
}

build=build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  quietly cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compiler" \
    -DKEYHAVEN_FUZZ=ON -DKEYHAVEN_BUILD_TESTS=OFF -DKEYHAVEN_BUILD_BENCH=OFF -DKEYHAVEN_HARDENING=OFF -DKEYHAVEN_E2E_TESTS=OFF \
    "${launcher[@]}"
fi
quietly cmake --build "$build" --target keyhaven_fuzzers -j"$(nproc)"
[ "$seconds" -gt 0 ] || exit 0

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <"$build/fuzz-targets.txt"
mkdir -p "$build/logs"
status=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target/
  log=$build/logs/$target.log
  mkdir -p "$corpus" "$artifacts"
  if "$build/bin/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" "$build/fuzz-seeds/$target" >"$log" 2>&1; then
    result="no error"
  else
    result="ERROR (see $log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "$target: ${runs:-?} executions in $seconds s, $result"
done
exit "$status"
