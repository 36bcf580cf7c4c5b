#!/bin/sh
# Runs a command while the Orca screen reader listens on the accessibility bus, as a blind
# user's desktop would: Orca in a private home, speaking through speech-dispatcher and
# espeak-ng into a silent audio driver, its debug log (every line it speaks) at
# $KEYHAVEN_E2E_ORCA_LOG. Meant to run inside dbus-run-session on an X display.
# Usage: with_orca.sh COMMAND [ARGUMENT...]; ends with the command's status.
set -u

home=$(mktemp -d)
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
# Without a runtime folder, speech-dispatcher keeps its socket and pid file in the home.
unset XDG_RUNTIME_DIR
export KEYHAVEN_E2E_ORCA_LOG="$home/orca.log"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
{
    cat /etc/speech-dispatcher/speechd.conf
    echo 'AudioOutputMethod "libao"'
    echo 'DefaultModule espeak-ng'
    echo 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"'
} >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
echo "default_driver=null" >"$home/.libao"

bus=""
orca=""
stop() {
    [ -n "$orca" ] && kill "$orca" 2>/dev/null
    # speech-dispatcher was started by Orca; its pid file is in the private home.
    for pidfile in "$XDG_CACHE_HOME"/speech-dispatcher/pid/*.pid; do
        [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null
    done
    [ -n "$bus" ] && kill "$bus" 2>/dev/null
    rm -rf "$home"
}
trap stop EXIT

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || launcher=/usr/lib/at-spi2-core/at-spi-bus-launcher
"$launcher" --launch-immediately &
bus=$!
sleep 1
orca --replace --debug-file="$KEYHAVEN_E2E_ORCA_LOG" >"$home/orca.out" 2>&1 &
orca=$!

# Orca is ready once it has said so; 30 seconds at most.
tries=0
until grep -q "SPEECH OUTPUT: 'Screen reader on" "$KEYHAVEN_E2E_ORCA_LOG" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ] || ! kill -0 "$orca" 2>/dev/null; then
        echo "Orca did not start:" >&2
        cat "$home/orca.out" >&2
        exit 1
    fi
    sleep 0.1
done

"$@"
status=$?
exit "$status"
