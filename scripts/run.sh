#!/usr/bin/env bash
# Installs what is missing, builds, and starts Keyhaven. A new vault starts in the user's
# data folder, not in build/bin/, which rm -rf build or git clean -xfd would delete.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

# A folder given with --data-dir is the program's to report.
for argument in "$@"; do
    case "$argument" in
    --data-dir | --data-dir=*) exec build/bin/keyhaven "$@" ;;
    esac
done
if [[ -z "${KEYHAVEN_DATA_DIR:-}" ]]; then
    data="${XDG_DATA_HOME:-$HOME/.local/share}/keyhaven"
    # A vault that an earlier run.sh started in build/bin/ stays in use there (the
    # program takes its own folder when it holds vault.dat) until it is moved.
    if [[ -f build/bin/vault.dat && ! -f "$data/vault.dat" ]]; then
        echo "Keyhaven's vault: $PWD/build/bin/vault.dat (move it to $data/ to keep it safe from rm -rf build)"
        exec build/bin/keyhaven "$@"
    fi
    export KEYHAVEN_DATA_DIR="$data"
fi
echo "Keyhaven's vault: $KEYHAVEN_DATA_DIR/vault.dat"
exec build/bin/keyhaven "$@"
