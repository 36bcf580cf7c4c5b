#!/usr/bin/env bash
# Times keyhaven from its start to its first window (the passphrase prompt) on a private
# X display (Xvfb), with its peak resident memory and the CPU time it used by that moment,
# over several starts,
# and prints each start and the medians. Given a peer program (its command line as the
# fourth argument, e.g. keepassxc), starts it in turn with keyhaven, in the same run, and
# prints the ratios keyhaven/peer. Each start is timed by keyhaven-bench-first-window,
# which waits on the display's own map event. Gives up with an error when the display or
# a window does not appear within TIMEOUT seconds.
# Usage: bench/startup-to-prompt.sh [BIN_DIR] [RUNS] [TIMEOUT] [PEER_COMMAND]
#        (defaults: build/bin, 9, 30, no peer)
set -euo pipefail
bin_dir=$(realpath "${1:-build/bin}")
runs=${2:-9}
timeout_s=${3:-30}
peer=${4:-}

work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$bin_dir/keyhaven" "$bin_dir/languages.json" "$work/"
# The peer keeps its settings and files away from the user's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq $((timeout_s * 100))); do
  [ -s "$work/display" ] && break
  sleep 0.01
done
[ -s "$work/display" ] || { echo "startup-to-prompt: no X display after ${timeout_s} s" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

ours_ms=() ours_kb=() ours_cpu=() peer_ms=() peer_kb=() peer_cpu=()
for _ in $(seq "$runs"); do
  read -r ms kb cpu < <("$bin_dir/keyhaven-bench-first-window" "$timeout_s" "$work/keyhaven")
  ours_ms+=("$ms") ours_kb+=("$kb") ours_cpu+=("$cpu")
  if [ -n "$peer" ]; then
    # shellcheck disable=SC2086 # the peer's command line splits into its words
    read -r ms kb cpu < <("$bin_dir/keyhaven-bench-first-window" "$timeout_s" $peer)
    peer_ms+=("$ms") peer_kb+=("$kb") peer_cpu+=("$cpu")
  fi
done

echo "keyhaven, start to first window (ms): ${ours_ms[*]}"
echo "keyhaven, peak memory then (KB): ${ours_kb[*]}"
ours_time=$(median "${ours_ms[@]}")
ours_peak=$(median "${ours_kb[@]}")
echo "keyhaven median: $ours_time ms, $((ours_peak / 1024)) MB ($ours_peak KB), $(median "${ours_cpu[@]}") ms of CPU"
if [ -n "$peer" ]; then
  echo "$peer, start to first window (ms): ${peer_ms[*]}"
  echo "$peer, peak memory then (KB): ${peer_kb[*]}"
  peer_time=$(median "${peer_ms[@]}")
  peer_peak=$(median "${peer_kb[@]}")
  echo "$peer median: $peer_time ms, $((peer_peak / 1024)) MB ($peer_peak KB), $(median "${peer_cpu[@]}") ms of CPU"
  awk -v a="$ours_time" -v b="$peer_time" 'BEGIN {printf "ratio of first windows: %.2f (target: at most 0.25)\n", a / b}'
  awk -v a="$ours_peak" -v b="$peer_peak" 'BEGIN {printf "ratio of peak memory:   %.2f (target: at most 0.27)\n", a / b}'
fi
