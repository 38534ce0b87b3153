#!/usr/bin/env bash
# Builds every preset and runs every test: native, sanitizers, the Windows build under Wine (the
# dialog in the real dialog manager, on a private Xvfb display) and a one-minute fuzz run.
# Then verify-text --short, native and under Wine with one seed: the digests of the two builds'
# results must be equal.
# --full also runs the Windows build's stress tests at full length (label stress), verify (native
# and under Wine) over all 2^32 patterns of each 32-bit format and a billion random ones of each
# 64-bit format, and for every pair of the registry's formats all 2^32 patterns of a 4-byte source
# to the other 4-byte formats and binary64 and a billion random ones and the edges of the others
# (both roundings, with and without saturation; the 8- and 16-bit formats' every pattern runs in
# the everyday verify.short too), verify-text in full the same way (10^8 random texts and values
# a sweep and all 2^32 binary32 values), and fuzzes for KELVARIN_FUZZ_SECONDS (1800 by default)
# instead of a minute. KELVARIN_VERIFY_THREADS and KELVARIN_VERIFY_PAIR_COUNT set verify's threads
# and the random patterns of each pair's sweep, KELVARIN_VERIFY_SWEEPS its --sweeps (e.g.
# random-pairs-1-of-4: a full run in parts).
set -euo pipefail
cd "$(dirname "$0")"
# Wine and the prefix path need a home folder, also where the caller's environment has none.
export HOME="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"

full=0
[ "${1:-}" = --full ] && full=1
[ $full -eq 1 ] && export KELVARIN_FUZZ_SECONDS="${KELVARIN_FUZZ_SECONDS:-1800}"

# dialog: Xvfb, the Japanese locale and font; fuzz: clang's libFuzzer; bench: the benchmark
# programs, built (not run) with the native build; segy: segyio, the independent reader of SEG-Y
# outputs; package: what the .deb's tests need; python: the Python module, its tests and the C
# interface's Fortran test.
tools/ensure-packages build windows dialog fuzz bench segy package python
export LANG=ja_JP.UTF-8

# The Windows tests share one Wine prefix of the project's own and one wineserver.
export KELVARIN_WINEPREFIX="${KELVARIN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvarin/wine}"
export WINEPREFIX="$KELVARIN_WINEPREFIX" WINEDEBUG=-all
# The dialog tests work Kelvarin.exe in the real dialog manager, on a private X display.
read -r DISPLAY xvfb_pid < <(tools/start-xvfb) || { echo "test.sh: no X display" >&2; exit 1; }
export DISPLAY
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
# One wineserver for the whole run, and Wine's own services and desktop started by programs with
# nothing of ctest's open. The desktop process (explorer.exe) keeps every file of the program that
# starts it and lives while any program uses the desktop: started by a test, it would hold that
# test's output open, and ctest would wait for it until the last Wine program of the run had ended.
# So a cmd that waits on a pipe nobody writes uses the desktop from before it starts to the end.
tools/wine-run cmd /c exit </dev/null >/dev/null 2>&1 || true  # makes the prefix on first use
wineserver -w || true
wineserver -p </dev/null >/dev/null 2>&1 || true
exec {desktop_user}> >(exec tools/wine-run cmd >/dev/null 2>&1)
tools/wine-run rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 \
  {desktop_user}>&- || true

status=0
# The Windows build's tests take longest (the dialog tests have the one display in turn), so that
# build comes first, alone; its tests then run beside the other presets' workflows, which share no
# build folder with it. Each runs into a log of its own, shown whole with its time when it ends.
# --full adds the Windows build's stress tests (label stress), which the test presets leave out.
mkdir -p build
declare -A running started
start() {
  local name=$1
  shift
  ("$@") </dev/null >"build/test-$name.log" 2>&1 {desktop_user}>&- &
  running[$!]=$name
  started[$name]=$SECONDS
}
windows_tests() {
  local result=0
  ctest --preset windows || result=1
  if [ $full -eq 1 ]; then ctest --preset windows-stress || result=1; fi
  return $result
}
echo "=== windows: configure and build"
if cmake --preset windows && cmake --build --preset windows; then
  start windows windows_tests
else
  echo "=== windows FAILED"
  status=1
fi
for preset in linux linux-asan fuzz; do start "$preset" cmake --workflow --preset "$preset"; done
echo "=== ${running[*]} side by side (build/test-PRESET.log)"
while [ ${#running[@]} -gt 0 ]; do
  result=0
  wait -n -p ended "${!running[@]}" || result=$?
  name=${running[$ended]}
  unset "running[$ended]"
  echo "=== $name, $((SECONDS - started[$name])) s"
  cat "build/test-$name.log"
  if [ $result -ne 0 ]; then
    echo "=== $name FAILED"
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
  # The random patterns of each of the pairs' sweeps: 10^9 of each takes some 17 processor-hours.
  pair_count="${KELVARIN_VERIFY_PAIR_COUNT:-1000000000}"
  sweeps=()
  [ -z "${KELVARIN_VERIFY_SWEEPS:-}" ] || sweeps=(--sweeps "$KELVARIN_VERIFY_SWEEPS")
  echo "=== verify, full, native"
  build/linux/bin/verify --threads "$threads" --pair-count "$pair_count" "${sweeps[@]}" || status=1
  echo "=== verify, full, Windows build under Wine"
  tools/wine-run build/windows/bin/verify.exe --threads "$threads" --pair-count "$pair_count" \
    "${sweeps[@]}" || status=1
  verify_text_both --threads "$threads"
fi
exit $status
