#!/usr/bin/env bash
# Builds every preset and runs every test: native, sanitizers, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages build windows dialog
export LANG=ja_JP.UTF-8

# The Windows tests share one Wine prefix of the project's own and one wineserver.
export KELVARIN_WINEPREFIX="${KELVARIN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvarin/wine}"
export WINEPREFIX="$KELVARIN_WINEPREFIX" WINEDEBUG=-all
# The dialog tests work Kelvarin.exe in the real dialog manager, on a private X display.
read -r DISPLAY xvfb_pid < <(tools/start-xvfb) || { echo "test.sh: no X display" >&2; exit 1; }
export DISPLAY
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT

status=0
for preset in linux linux-asan windows; do
  echo "=== $preset"
  if ! cmake --workflow --preset "$preset"; then
    echo "=== $preset FAILED"
    status=1
  fi
done
exit $status
