#!/bin/sh
# Screenshots of the main window on a private X display, for looking at the design in
# every language: each language of languages.json at 1240x620 and at 900x540, with 20
# entries (one of them too long for its column), the focus on row 3; then finding "site1"
# just after a save; then with the focus on the toolbar's Delete button and on the
# language selector (their focus rings); and the passphrase prompt and the About window
# of each language. Two runs take the same pictures, but for a blinking caret: the program
# runs from the same folder and its clock reads 10:00 at each start.
# Usage: scripts/screenshots.sh [build-dir] [out-dir] [display-number]   (needs Xvfb,
# xdotool, xwd and ImageMagick's convert; writes <out-dir>/<language>-<width>x<height>.png,
# the same with -find, -toolbar-focus and -language-focus, <out-dir>/<language>-prompt.png and
# <out-dir>/<language>-about.png).
# Without a display number the X server takes the first free one.
set -eu
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
display=${3:-}
passphrase='screenshot passphrase'
mkdir -p "$out"
# The same folder in every run, so the About window names the same vault path in two runs
# that are compared; a run waits for another one using it to end.
work=/tmp/keyhaven-screenshots
exec 9>"$work.lock"
flock 9
rm -rf "$work"
mkdir "$work"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

cp "$build/bin/keyhaven" "$build/bin/languages.json" "$work/"
{
  printf '['
  for i in $(seq 1 20); do
    [ "$i" -gt 1 ] && printf ','
    name="site$i.example.org"
    [ "$i" -eq 2 ] && name='a-very-long-site-name-that-does-not-fit-its-column.example.org'
    printf '{"Name":"%s","Login":"user%s@example.org","Password":"pw%s","UpdatedAt":"2026-12-%02d 10:00:00"}' \
      "$name" "$i" "$i" "$i"
  done
  printf ']'
} >"$work/entries.json"
printf '%s\n%s\n' "$passphrase" "$passphrase" |
  "$build/bin/keyhaven-vault" import "$work/vault.dat" "$work/entries.json" >/dev/null

if [ -n "$display" ]; then
  Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
else
  # The server writes the number it took once it is ready.
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  tries=0
  while [ ! -s "$work/display" ] && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  display=$(tr -d '\n' <"$work/display")
  [ -n "$display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
fi
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

# A time zone in which the clock reads 10:00:00 now: a program started in it shows the
# same saved time in every run. (POSIX counts zones east of Greenwich as negative.)
ten_oclock_zone() {
  now=$(date -u +%s)
  ahead=$(((36000 - now % 86400 + 86400) % 86400))
  sign=-
  if [ "$ahead" -gt 43200 ]; then
    ahead=$((86400 - ahead))
    sign=+
  fi
  printf 'SHOT%s%d:%02d:%02d' "$sign" $((ahead / 3600)) $((ahead % 3600 / 60)) $((ahead % 60))
}

languages=$(grep -o '"[a-z]*"[[:space:]]*:[[:space:]]*{' "$build/bin/languages.json" | grep -o '[a-z]\+')
for language in $languages; do
  for size in 1240x620 900x540; do
    width=${size%x*}
    height=${size#*x}
    printf '[ui]\nlanguage=%s\n[window]\nleft=40\ntop=40\nwidth=%s\nheight=%s\nmaximized=0\n' \
      "$language" "$width" "$height" >"$work/settings.ini"
    TZ=$(ten_oclock_zone) "$work/keyhaven" &
    program=$!
    dialog=$(xdotool search --sync --onlyvisible --pid "$program" | head -n 1)
    if [ "$size" = 1240x620 ]; then
      sleep 0.5
      xwd -silent -id "$dialog" | convert xwd:- "$out/$language-prompt.png"
    fi
    xdotool windowfocus --sync "$dialog" type --delay 5 "$passphrase"
    xdotool key Return
    # The main window is the one at least 900 wide.
    window=
    while [ -z "$window" ]; do
      sleep 0.3
      for candidate in $(xdotool search --onlyvisible --pid "$program"); do
        w=$(xdotool getwindowgeometry --shell "$candidate" | sed -n 's/^WIDTH=//p')
        [ "$w" -ge 900 ] && window=$candidate
      done
    done
    xdotool mousemove 0 0 windowfocus --sync "$window" key Down key Down
    sleep 0.8
    xwd -silent -id "$window" | convert xwd:- "$out/$language-$size.png"
    # Find: the rows that match, their count, and the time of a save.
    xdotool key ctrl+f type --delay 5 site1
    xdotool key ctrl+s
    sleep 0.5
    xwd -silent -id "$window" | convert xwd:- "$out/$language-$size-find.png"
    xdotool key Escape key F6 key F6 key Right
    sleep 0.3
    xwd -silent -id "$window" | convert xwd:- "$out/$language-$size-toolbar-focus.png"
    xdotool key F6
    sleep 0.3
    xwd -silent -id "$window" | convert xwd:- "$out/$language-$size-language-focus.png"
    if [ "$size" = 1240x620 ]; then
      xdotool key F1
      sleep 0.5
      # The About window is the one narrower than the main window's minimum.
      about=
      for candidate in $(xdotool search --onlyvisible --pid "$program"); do
        w=$(xdotool getwindowgeometry --shell "$candidate" | sed -n 's/^WIDTH=//p')
        [ "$w" -lt 900 ] && about=$candidate
      done
      xwd -silent -id "$about" | convert xwd:- "$out/$language-about.png"
      xdotool key Escape
      sleep 0.3
    fi
    kill "$program"
    wait "$program" 2>/dev/null || true
  done
done
echo "screenshots in $out"
