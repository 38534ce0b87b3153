#!/usr/bin/env bash
# Builds every preset and runs every test: native, sanitizers, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")"

# bench: the benchmark programs are built (not run) with the native build.
tools/ensure-packages build windows bench

# The Windows tests share one Wine prefix of the project's own and one wineserver.
export KELVARIN_WINEPREFIX="${KELVARIN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvarin/wine}"
export WINEPREFIX="$KELVARIN_WINEPREFIX" WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true' EXIT

status=0
for preset in linux linux-asan windows; do
  echo "=== $preset"
  if ! cmake --workflow --preset "$preset"; then
    echo "=== $preset FAILED"
    status=1
  fi
done
exit $status
