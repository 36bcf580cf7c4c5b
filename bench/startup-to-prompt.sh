#!/usr/bin/env bash
# Times keyhaven from its start to the first passphrase prompt on a private X display
# (Xvfb), over several starts, and prints each time and the median.
# Usage: bench/startup-to-prompt.sh [BIN_DIR] [RUNS]   (defaults: build/bin, 9)
set -euo pipefail
bin_dir=$(realpath "${1:-build/bin}")
runs=${2:-9}

work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$bin_dir/keyhaven" "$bin_dir/languages.json" "$work/"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$work/keyhaven" 2>/dev/null &
  program=$!
  until xdotool search --onlyvisible --name '^Keyhaven$' >/dev/null 2>&1; do sleep 0.005; done
  times+=($(( ($(date +%s%N) - start) / 1000000 )))
  kill "$program"
  wait "$program" 2>/dev/null || true
done
echo "start to first prompt (ms): ${times[*]}"
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print "median: " a[int((NR+1)/2)] " ms"}'
