#!/usr/bin/env bash
# Installs the Debian 12 packages Keyhaven needs, in two sets:
#   scripts/install-deps.sh          building, packaging and running (scripts/run.sh)
#   scripts/install-deps.sh --tests  that and what the tests add (scripts/test.sh)
# Idempotent: does nothing (and prints nothing) when every package is present.
set -euo pipefail

build_and_run=(
  # building, and cpack (file: dpkg-shlibdeps' helper)
  build-essential cmake ninja-build pkg-config file
  qt6-base-dev qt6-svg-dev libssl-dev
  # running: the X11 platform plugin and the theme's fonts
  qt6-qpa-plugins fonts-noto-core fonts-noto-cjk fontconfig
)
tests=(
  git clang-format
  # the end-to-end tests on a private X display, under a window manager, and screenshots
  xvfb xauth xdotool x11-apps openbox strace
  # the vault's lock on a network drive, played by a FUSE file system
  bindfs
  # one vault on two computers, synced by a real sync engine over loopback
  syncthing iproute2 util-linux
  # the stored window placement on a headless Wayland compositor
  weston qt6-wayland
  # the accessibility tests: a session bus and the screen readers' registry
  dbus at-spi2-core python3-pyatspi
  # a blind user's screen reader, speaking into a silent audio driver
  orca speech-dispatcher espeak-ng
  # the fuzz targets
  clang-14 libclang-rt-14-dev llvm-14
  # the installed files: package, metadata, completions, manual pages
  lintian appstream desktop-file-utils zsh fish man-db
)

case "${1:-}" in
"") packages=("${build_and_run[@]}") ;;
--tests) packages=("${build_and_run[@]}" "${tests[@]}") ;;
*)
  echo "usage: scripts/install-deps.sh [--tests]" >&2
  exit 2
  ;;
esac

missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
