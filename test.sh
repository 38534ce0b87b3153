#!/usr/bin/env bash
# Builds every preset and runs every test: native, sanitizers, the Windows build under Wine (the
# dialog in the real dialog manager, on a private Xvfb display) and a one-minute fuzz run.
# Then verify-text --short, native and under Wine with one seed: the digests of the two builds'
# results must be equal.
# --full also runs verify (native and under Wine) over all 2^32 patterns of each 32-bit format
# and a billion random ones of each 64-bit format, verify-text in full the same way (10^8 random
# texts and values a sweep and all 2^32 binary32 values), and fuzzes for KELVARIN_FUZZ_SECONDS
# (1800 by default) instead of a minute.
set -euo pipefail
cd "$(dirname "$0")"
# Wine and the prefix path need a home folder, also where the caller's environment has none.
export HOME="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"

full=0
[ "${1:-}" = --full ] && full=1
[ $full -eq 1 ] && export KELVARIN_FUZZ_SECONDS="${KELVARIN_FUZZ_SECONDS:-1800}"

# dialog: Xvfb, the Japanese locale and font; fuzz: clang's libFuzzer; bench: the benchmark
# programs, built (not run) with the native build; package: what the .deb's tests need.
tools/ensure-packages build windows dialog fuzz bench segy package
export LANG=ja_JP.UTF-8

# The Windows tests share one Wine prefix of the project's own and one wineserver.
export KELVARIN_WINEPREFIX="${KELVARIN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvarin/wine}"
export WINEPREFIX="$KELVARIN_WINEPREFIX" WINEDEBUG=-all
# The dialog tests work Kelvarin.exe in the real dialog manager, on a private X display.
read -r DISPLAY xvfb_pid < <(tools/start-xvfb) || { echo "test.sh: no X display" >&2; exit 1; }
export DISPLAY
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
# One wineserver for the whole run, and Wine's own services and desktop started by a program with
# nothing of ctest's open: started by the first test instead, they would hold that test's output
# open, and ctest would wait for it until the last Wine program of the run had ended.
tools/wine-run cmd /c exit </dev/null >/dev/null 2>&1 || true  # makes the prefix on first use
wineserver -w || true
wineserver -p </dev/null >/dev/null 2>&1 || true
tools/wine-run rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true

status=0
for preset in linux linux-asan windows fuzz; do
  echo "=== $preset"
  if ! cmake --workflow --preset "$preset"; then
    echo "=== $preset FAILED"
    status=1
  fi
done

# verify-text natively and under Wine with one seed and the given options; fails when the
# digests of the two builds differ.
verify_text_both() {
  local seed native=build/verify-text-native.txt windows=build/verify-text-windows.txt
  seed="0x$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')"
  echo "=== verify-text $*, native"
  build/linux/bin/verify-text --seed "$seed" "$@" | tee "$native" || status=1
  echo "=== verify-text $*, Windows build under Wine"
  tools/wine-run build/windows/bin/verify-text.exe --seed "$seed" "$@" | tr -d '\r' |
    tee "$windows" || status=1
  if grep -q '^digest' "$native" && diff <(grep '^digest' "$native") <(grep '^digest' "$windows")
  then
    echo "=== verify-text $*: the digests of both builds are equal"
  else
    echo "=== verify-text $*: the digests of the two builds differ"
    status=1
  fi
}
verify_text_both --short --threads 4

if [ $full -eq 1 ]; then
  threads="${KELVARIN_VERIFY_THREADS:-$(nproc)}"
  echo "=== verify, full, native"
  build/linux/bin/verify --threads "$threads" || status=1
  echo "=== verify, full, Windows build under Wine"
  tools/wine-run build/windows/bin/verify.exe --threads "$threads" || status=1
  verify_text_both --threads "$threads"
fi
exit $status
