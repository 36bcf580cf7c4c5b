#!/usr/bin/env bash
# A fuzzing campaign: runs every fuzz target (or the ones named), one after the other,
# for SECONDS seconds each at the lowest scheduling priority, through scripts/fuzz.sh
# (the same build, corpus, artifacts and logs), then prints one table row per target:
# executions, executions per second, libFuzzer's coverage figures at the end of the run
# (cov: the code edges reached, ft: the features it tells inputs apart by), the corpus
# size and what the run found. Fails when any target finds an error.
# Usage: scripts/fuzz-campaign.sh SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz-campaign.sh SECONDS [TARGET...]}
shift

# Builds the targets, and the list of them, before the first run.
nice -n 19 scripts/fuzz.sh 0
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <build-fuzz/fuzz-targets.txt

# One figure of the final status line libFuzzer prints ("#N DONE cov: 1 ft: 2 corp: 3/4b ...").
final_figure() {
  local name=$1 log=$2
  grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -nE "s/.* $name: ([^ ]+).*/\\1/p"
}

rows=()
status=0
for target in "${targets[@]}"; do
  log=build-fuzz/logs/$target.log
  started=$(mktemp)
  if nice -n 19 scripts/fuzz.sh "$seconds" "$target" >/dev/null 2>&1; then
    findings=none
  else
    # The inputs this run saved, not those of earlier runs.
    findings="error: $(find build-fuzz/artifacts/"$target" -type f -newer "$started" -printf '%f ')(see $log)"
    status=1
  fi
  rm -f "$started"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  rows+=("| $target | ${runs:-?} | ${rate:-?} | $(final_figure cov "$log") | $(final_figure ft "$log") | $(final_figure corp "$log") | $findings |")
  echo "${rows[-1]}" >&2 # progress, as each target ends
done

echo "| Target | Executions | Exec/s | cov | ft | Corpus (inputs/bytes) | Findings |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
exit "$status"
