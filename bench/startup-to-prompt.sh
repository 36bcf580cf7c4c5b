#!/usr/bin/env bash
# Times keyhaven from its start to the first passphrase prompt on a private X display
# (Xvfb), over several starts, and prints each time and the median. Gives up with an
# error when the display or a prompt does not appear within TIMEOUT seconds.
# Usage: bench/startup-to-prompt.sh [BIN_DIR] [RUNS] [TIMEOUT]   (defaults: build/bin, 9, 30)
set -euo pipefail
bin_dir=$(realpath "${1:-build/bin}")
runs=${2:-9}
timeout_s=${3:-30}

work=$(mktemp -d)
trap 'kill "${program:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$bin_dir/keyhaven" "$bin_dir/languages.json" "$work/"

# Polls the command until it succeeds; fails with the message after the timeout.
wait_for() {
  local what=$1 deadline=$((${EPOCHREALTIME/./} + timeout_s * 1000000))
  shift
  until "$@" >/dev/null 2>&1; do
    if [ "${EPOCHREALTIME/./}" -ge "$deadline" ]; then
      echo "startup-to-prompt: no $what after ${timeout_s} s, giving up" >&2
      exit 1
    fi
    sleep 0.005
  done
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wait_for "X display" test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$work/keyhaven" 2>/dev/null &
  program=$!
  wait_for "passphrase prompt" xdotool search --onlyvisible --name '^Keyhaven$'
  times+=($(( ($(date +%s%N) - start) / 1000000 )))
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=
done
echo "start to first prompt (ms): ${times[*]}"
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print "median: " a[int((NR+1)/2)] " ms"}'
