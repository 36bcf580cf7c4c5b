#!/usr/bin/env bash
# Times keyhaven's window against a peer's on the same entries, side by side on a private
# X display (Xvfb), both windows at 1240x620: a sort by a click on the Site (the peer's
# Title) header, and Page Down from the first entry to the last. Each is timed from the
# moment xdotool sends the input until the program is idle again (its CPU time still for
# IDLE_MS), and the CPU time it used meanwhile is reported too; runs alternate between
# the two programs, and the medians and the ratios keyhaven/peer are printed.
# The entries (ENTRIES of them, the same in both) are generated here: keyhaven's vault
# through `keyhaven-vault import`, the peer's database by importing a generated XML with
# `keepassxc-cli import`. The peer is started as `PEER --pw-stdin DATABASE`.
# Usage: bench/entries-side-by-side.sh [BIN_DIR] [ENTRIES] [RUNS] [PEER]
#        (defaults: build/bin, 20000, 5, keepassxc)
# Where the headers and the first row lie in each window can be moved with KEYHAVEN_SITE_HEADER,
# PEER_TITLE_HEADER and PEER_FIRST_ROW ("X Y" in the window); SHOT=DIR keeps screenshots
# of the two windows there, before and after the runs, to check that both sorted.
set -euo pipefail
bin_dir=$(realpath "${1:-build/bin}")
entries=${2:-20000}
runs=${3:-5}
peer=${4:-keepassxc}
idle_ms=${IDLE_MS:-400}
keyhaven_site_header=${KEYHAVEN_SITE_HEADER:-150 161}
peer_title_header=${PEER_TITLE_HEADER:-507 113}
peer_first_row=${PEER_FIRST_ROW:-524 143}
passphrase="side by side benchmark"
width=1240 height=620
# Page Down moves at least this many rows in both windows: enough presses to reach the end.
presses=$(((entries + 5) / 6))

work=$(mktemp -d)
cleanup() {
  for pid in ${keyhaven_pid:-} ${peer_pid:-} ${xvfb_pid:-}; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/keepassxc" "$XDG_DATA_HOME" "$work/keyhaven"
# The peer's first start asks nothing and keeps its database unlocked for the whole run.
cat >"$XDG_CONFIG_HOME/keepassxc/keepassxc.ini" <<'EOF'
[General]
UpdateCheckMessageShown=true
RememberLastDatabases=false
[GUI]
CheckForUpdates=false
ShowTrayIcon=false
[Security]
LockDatabaseIdle=false
EOF

# The same entries for both: keyhaven's entry document and the peer's XML export form.
python3 - "$entries" "$work/entries.json" "$work/entries.xml" <<'EOF'
import base64, json, random, sys
from xml.sax.saxutils import escape
count, json_path, xml_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
rng = random.Random(2463534242)
rows = []
for i in range(count):
    rows.append({"Name": "site-%06d.example" % rng.randrange(1000000),
                 "Login": "user%d@mail.example" % rng.randrange(100000),
                 "Password": "pw-%x-%x" % (rng.getrandbits(32), rng.getrandbits(32)),
                 "UpdatedAt": "2026-01-%02d 10:%02d:00" % (1 + i % 28, i % 60)})
with open(json_path, "w") as out:
    json.dump(rows, out, separators=(",", ":"))
def uuid():
    return base64.b64encode(rng.getrandbits(128).to_bytes(16, "big")).decode()
with open(xml_path, "w") as out:
    out.write('<?xml version="1.0" encoding="utf-8" standalone="yes"?>\n<KeePassFile><Meta>'
              '<Generator>entries-side-by-side</Generator><DatabaseName>bench</DatabaseName></Meta>'
              '<Root><Group><UUID>%s</UUID><Name>Root</Name>' % uuid())
    for row in rows:
        out.write('<Entry><UUID>%s</UUID>' % uuid())
        for key, value in (("Title", row["Name"]), ("UserName", row["Login"]), ("Password", row["Password"])):
            out.write('<String><Key>%s</Key><Value>%s</Value></String>' % (key, escape(value)))
        out.write('</Entry>')
    out.write('</Group></Root></KeePassFile>\n')
EOF
printf '%s\n%s\n' "$passphrase" "$passphrase" |
  "$bin_dir/keyhaven-vault" import "$work/keyhaven/vault.dat" "$work/entries.json" >/dev/null
printf '%s\n%s\n' "$passphrase" "$passphrase" |
  keepassxc-cli import -p "$work/entries.xml" "$work/peer.kdbx" >/dev/null 2>&1
cat >"$work/keyhaven/settings.ini" <<EOF
[window]
left=0
top=0
width=$width
height=$height
EOF

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2600x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 3000); do
  [ -s "$work/display" ] && break
  sleep 0.01
done
[ -s "$work/display" ] || { echo "entries-side-by-side: no X display" >&2; exit 1; }
display=$(head -n 1 "$work/display")
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# User and system time of a process, in clock ticks.
cpu_ticks() { awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$1/stat"; }
tick_ms=$((1000 / $(getconf CLK_TCK)))
# Waits until the process has used no CPU for idle_ms; prints the milliseconds from start
# to its last use of the CPU, and the CPU milliseconds it used since ticks0.
wait_idle() {
  local pid=$1 start=$2 ticks0=$3 last ticks now last_change
  last=$(cpu_ticks "$pid")
  last_change=$(now_ms)
  while :; do
    sleep 0.005
    ticks=$(cpu_ticks "$pid")
    now=$(now_ms)
    if [ "$ticks" != "$last" ]; then
      last=$ticks last_change=$now
    elif [ $((now - last_change)) -ge "$idle_ms" ]; then
      break
    fi
  done
  echo "$((last_change > start ? last_change - start : 0)) $(((last - ticks0) * tick_ms))"
}
# The largest visible window of a process, once it shows one.
main_window() {
  local pid=$1 best="" best_area=0 win geometry w h
  for _ in $(seq 600); do
    for win in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      geometry=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
      w=${geometry%x*} h=${geometry#*x}
      if [ $((w * h)) -gt "$best_area" ]; then best=$win best_area=$((w * h)); fi
    done
    [ "$best_area" -ge $((width * height / 2)) ] && break
    sleep 0.05
  done
  echo "$best"
}

"$bin_dir/keyhaven" --data-dir "$work/keyhaven" >/dev/null 2>&1 &
keyhaven_pid=$!
prompt=$(xdotool search --sync --onlyvisible --pid "$keyhaven_pid" | head -n 1)
xdotool windowfocus --sync "$prompt" type --delay 0 "$passphrase"
xdotool key Return
sleep 1
keyhaven_win=$(main_window "$keyhaven_pid")
xdotool windowsize --sync "$keyhaven_win" "$width" "$height" windowmove --sync "$keyhaven_win" 0 0

# shellcheck disable=SC2086 # the peer's command line splits into its words
$peer --pw-stdin "$work/peer.kdbx" <<<"$passphrase" >/dev/null 2>&1 &
peer_pid=$!
sleep 2
peer_win=$(main_window "$peer_pid")
xdotool windowsize --sync "$peer_win" "$width" "$height" windowmove --sync "$peer_win" 1300 0
wait_idle "$keyhaven_pid" "$(now_ms)" 0 >/dev/null
wait_idle "$peer_pid" "$(now_ms)" 0 >/dev/null
# Both windows as they stand, into $SHOT/NAME.png when SHOT is set.
shot() {
  if [ -n "${SHOT:-}" ]; then
    mkdir -p "$SHOT"
    xwd -root -silent | convert xwd:- "$SHOT/$1.png"
  fi
}
shot before

# One timed input: "click X Y" in the window, or "key KEY COUNT".
timed() {
  local pid=$1 win=$2 kind=$3 start ticks0
  xdotool windowfocus --sync "$win"
  ticks0=$(cpu_ticks "$pid")
  start=$(now_ms)
  if [ "$kind" = click ]; then
    xdotool mousemove --window "$win" "$4" "$5" click 1
  else
    xdotool key --delay 0 --repeat "$5" "$4"
  fi
  wait_idle "$pid" "$start" "$ticks0"
}
# Back to the first entry, untimed.
to_top() {
  local pid=$1 win=$2
  xdotool windowfocus --sync "$win"
  if [ "$pid" = "$keyhaven_pid" ]; then
    xdotool key ctrl+Home
  else
    # shellcheck disable=SC2086 # "X Y"
    xdotool mousemove --window "$win" $peer_first_row click 1 key Home
  fi
  wait_idle "$pid" "$(now_ms)" 0 >/dev/null
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ks_ms=() ks_cpu=() ps_ms=() ps_cpu=() kp_ms=() kp_cpu=() pp_ms=() pp_cpu=()
for run in $(seq "$runs"); do
  # shellcheck disable=SC2086 # "X Y"
  read -r ms cpu < <(timed "$keyhaven_pid" "$keyhaven_win" click $keyhaven_site_header)
  ks_ms+=("$ms") ks_cpu+=("$cpu")
  # shellcheck disable=SC2086
  read -r ms cpu < <(timed "$peer_pid" "$peer_win" click $peer_title_header)
  ps_ms+=("$ms") ps_cpu+=("$cpu")
  to_top "$keyhaven_pid" "$keyhaven_win"
  read -r ms cpu < <(timed "$keyhaven_pid" "$keyhaven_win" key Next "$presses")
  kp_ms+=("$ms") kp_cpu+=("$cpu")
  to_top "$peer_pid" "$peer_win"
  read -r ms cpu < <(timed "$peer_pid" "$peer_win" key Next "$presses")
  pp_ms+=("$ms") pp_cpu+=("$cpu")
  echo "run $run: sort ${ks_ms[-1]} / ${ps_ms[-1]} ms, Page Down to the end ${kp_ms[-1]} / ${pp_ms[-1]} ms (keyhaven / peer)"
done

shot after

report() {
  local what=$1 ours=$2 theirs=$3 ours_cpu=$4 theirs_cpu=$5 per=$6 target=$7
  awk -v w="$what" -v a="$ours" -v b="$theirs" -v ac="$ours_cpu" -v bc="$theirs_cpu" -v n="$per" -v t="$target" \
    'BEGIN {
       printf "%-34s keyhaven %7d ms (CPU %6d ms), peer %7d ms (CPU %6d ms), ratio %.2f (target: at most %s)\n",
              w, a, ac, b, bc, (b > 0 ? a / b : 0), t
       if (n > 1) printf "%-34s keyhaven %.3f ms, peer %.3f ms a press\n", "", a / n, b / n
     }'
}
echo "$entries entries, $presses Page Down presses, medians of $runs runs, $peer as the peer:"
report "sort by a header click" "$(median "${ks_ms[@]}")" "$(median "${ps_ms[@]}")" \
  "$(median "${ks_cpu[@]}")" "$(median "${ps_cpu[@]}")" 1 0.2
report "Page Down from the top to the end" "$(median "${kp_ms[@]}")" "$(median "${pp_ms[@]}")" \
  "$(median "${kp_cpu[@]}")" "$(median "${pp_cpu[@]}")" "$presses" 1.0
