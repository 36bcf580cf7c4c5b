#!/usr/bin/env bash
# A long kill campaign: keyhaven-vault import killed with SIGKILL at random moments, the
# vault checked after every kill to open with the old or the new document, and no
# temporary file left once a save succeeds. The suite runs the same test with 200 kills.
# Usage: scripts/kill-campaign.sh [KILLS] [BUILD_DIR]   (defaults: 10000 and build)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-10000}
build_dir=${2:-build}
[[ "$kills" =~ ^[1-9][0-9]*$ ]] || { echo "kill-campaign: KILLS must be a positive number" >&2; exit 2; }
test_program="$build_dir/bin/tst_InterruptedImport"
[ -x "$test_program" ] || { echo "kill-campaign: $test_program is not built" >&2; exit 2; }

# Qt Test ends a test function after 5 minutes unless told otherwise: allow a second a kill.
KEYHAVEN_KILL_COUNT="$kills" QTEST_FUNCTION_TIMEOUT=$((kills * 1000 + 60000)) LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  exec "$test_program" killedImportLeavesOldOrNewVault
