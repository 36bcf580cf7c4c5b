#!/bin/sh
# Compares two runs of scripts/screenshots.sh pixel for pixel: each PNG of BEFORE_DIR with
# the file of the same name in AFTER_DIR. The one difference allowed is the text caret,
# which blinks, so a run may catch it shown or hidden: a single region of differing pixels
# at most CaretWidth wide and CaretHeight tall. Anything else, a size change or a missing
# file, counts as a difference.
# Prints one line per file (same, caret, DIFFERS or MISSING, with the differing pixel
# count from ImageMagick's `compare -metric AE` and where they lie) and a summary.
# Usage: scripts/compare-screenshots.sh BEFORE_DIR AFTER_DIR
# Exit status: 0 when every file matches, 1 when one differs or is missing, 2 on a usage
# error. Needs ImageMagick's compare, convert and identify.
set -eu

# A caret is a line one or two pixels wide, never taller than the grid's data row (48
# pixels), the tallest line of text the window edits in.
CaretWidth=2
CaretHeight=48

if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -d "$2" ]; then
  echo "usage: $0 BEFORE_DIR AFTER_DIR" >&2
  exit 2
fi
before=$1
after=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The bounding boxes (WxH+X+Y) of the 8-connected regions where two pictures of one size
# differ, one a line.
differing_regions() {
  compare -metric AE "$1" "$2" -compose src -highlight-color white -lowlight-color black \
    "$work/mask.png" 2>/dev/null || true
  convert "$work/mask.png" -alpha off -colorspace gray -threshold 50% \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk '$NF == "gray(255)" { print $2 }'
}

files=0 same=0 caret=0 differ=0 missing=0
for path in "$before"/*.png; do
  [ -e "$path" ] || continue
  name=$(basename "$path")
  files=$((files + 1))
  if [ ! -f "$after/$name" ]; then
    echo "MISSING $name"
    missing=$((missing + 1))
    continue
  fi
  size_before=$(identify -format '%wx%h' "$path")
  size_after=$(identify -format '%wx%h' "$after/$name")
  if [ "$size_before" != "$size_after" ]; then
    echo "DIFFERS $name: $size_before before, $size_after after"
    differ=$((differ + 1))
    continue
  fi
  # compare prints the count on standard error and exits 1 when the pictures differ.
  pixels=$(compare -metric AE "$path" "$after/$name" null: 2>&1 || true)
  pixels=${pixels%% *}
  case $pixels in
    '' | *[!0-9]*)
      echo "DIFFERS $name: compare failed"
      differ=$((differ + 1))
      continue
      ;;
  esac
  if [ "$pixels" = 0 ]; then
    echo "same    $name"
    same=$((same + 1))
    continue
  fi
  regions=$(differing_regions "$path" "$after/$name")
  count=$(printf '%s\n' "$regions" | grep -c . || true)
  first=$(printf '%s\n' "$regions" | head -n 1)
  width=${first%%x*}
  rest=${first#*x}
  height=${rest%%[+-]*}
  if [ "$count" -eq 1 ] && [ "$width" -le "$CaretWidth" ] && [ "$height" -le "$CaretHeight" ]; then
    echo "caret   $name: $pixels pixels in $first"
    caret=$((caret + 1))
  else
    echo "DIFFERS $name: $pixels pixels in $count region(s), the largest $(printf '%s\n' "$regions" | head -n 3 | paste -sd ' ')"
    differ=$((differ + 1))
  fi
done

echo "compare-screenshots: $files files, $same same, $caret differing only in the caret, $differ differing, $missing missing"
[ "$files" -gt 0 ] || { echo "compare-screenshots: no PNG in $before" >&2; exit 1; }
[ $((differ + missing)) -eq 0 ]
