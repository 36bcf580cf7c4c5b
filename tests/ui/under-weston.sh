#!/bin/sh
# Runs a test program as a client of its own headless Wayland compositor (weston).
# Usage: under-weston.sh WESTON PROGRAM [ARGUMENTS...]
set -eu
weston=$1
shift
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
"$weston" --backend=headless-backend.so --socket=keyhaven-test --width=1600 --height=1000 --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor=$!
trap 'kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null; rm -rf "$runtime"' EXIT
waited=0
while [ ! -S "$runtime/keyhaven-test" ]; do
  if [ "$waited" -ge 100 ]; then
    echo "weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done
# The headless compositor may announce its seat after the first window paints, and Qt
# 6.4's Wayland text input then reads a missing seat and crashes: no input method here.
WAYLAND_DISPLAY=keyhaven-test QT_QPA_PLATFORM=wayland QT_IM_MODULE=none "$@"
