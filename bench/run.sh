#!/usr/bin/env bash
# Runs every benchmark side by side with its floor or baseline and writes docs/performance.md,
# docs/array-throughput.png (and -formats.png beside it) and the README's headline figures.
# Run after ./test.sh (it builds what is missing). BENCH_RUNS sets the runs of each timed command
# (5), BENCH_PYTHON_RUNS those of the Python baseline of batch mode (1), BENCH_BEFORE_CLI a
# kelvarin-cli to time beside batch mode's as "before", BENCH_JOBS the parallel jobs of the build. About 20 minutes on a machine of 15 cores shared with builds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
runs="${BENCH_RUNS:-5}"
out="$root/build/bench"
results="$out/results"
mkdir -p "$results"
# The machine's load at the start and the end, for the report: other work moves every figure.
cat /proc/loadavg >"$results/load.txt"

tools/ensure-packages build windows dialog bench

xvfb_pid=""
wine=""
shm=""
cleanup() {
  [ -z "$shm" ] || rm -rf "$shm"
  rm -f "$out/array-1GiB.ibm"
  [ -z "$wine" ] || wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

echo "=== building" >&2
for preset in linux windows; do
  [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" ${BENCH_JOBS:+-j "$BENCH_JOBS"} >/dev/null
done
linux="$root/build/linux/bin"
windows="$root/build/windows/bin"

echo "=== engine, conversion command and arrays (Google Benchmark)" >&2
# array_bench (built where Debian's segyio is installed) and recode_bench keep their results for
# the report too. array_bench's arrays of 256 MiB and 1 GiB run 3 times each, whatever
# BENCH_RUNS says: one iteration there takes up to a second.
google_benchmark() {  # program min-time [filter]
  "$linux/$1" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_min_time="$2" --benchmark_format=console ${3:+--benchmark_filter="$3"} \
    --benchmark_out_format=json --benchmark_out="$results/$1.json" >&2
}
for program in engine_bench conversion_bench; do
  google_benchmark "$program" 0.3
done
# The report's table of vector loops takes recode_bench's truncating rows of the chosen and the
# portable loops; its other cases (every pair on the generic path, both roundings: some 1,500 in
# all, 40 minutes) are for running by hand.
google_benchmark recode_bench 0.1 '^Recode(Portable)?/.*/truncate$'

if [ -x "$linux/array_bench" ]; then
  google_benchmark array_bench 0.1
else
  echo "array_bench is missing (Debian's segyio not found): no array figures" >&2
  rm -f "$results/array_bench.json"
fi

echo "=== arrays timed in turn with memcpy (array_interleaved)" >&2
# Each line: loops, size, threads, then the program's own line. The machine's other work moves
# array_bench's single memcpy row by more than the targets' margins; these ratios hold. About
# 10 minutes at the default 5 runs.
interleaved="$results/array-interleaved.txt"
: >"$interleaved"
for i in $(seq "$runs"); do
  # The AVX2 loops forced, where the processor has them.
  for loops in chosen $(grep -qw avx2 /proc/cpuinfo && echo avx2); do
    choice=()
    [ "$loops" = chosen ] || choice=("$loops")
    for size_reps in "65536 400" "67108864 6" "1073741824 3"; do
      read -r size reps <<<"$size_reps"
      "$linux/array_interleaved" "$size" "$reps" "${choice[@]}" | sed "s/^/$loops $size 1 /" \
        >>"$interleaved"
    done
  done
  "$linux/array_interleaved" 1073741824 3 --threads 4 | sed "s/^/chosen 1073741824 4 /" \
    >>"$interleaved"
done

echo "=== files (kelvarin-cli recode)" >&2
# A 1 GiB file of System/360 short everyday values, big-endian, read once so that it is in the
# page cache; the results go to tmpfs, removed before each run.
big="$out/array-1GiB.ibm"
shm="$(mktemp -d /dev/shm/kelvarin-bench.XXXXXX)"
"$linux/make-array-file" "$big" $((1 << 30))
cat "$big" >/dev/null
recode="$linux/kelvarin-cli recode --from hfp-short --to binary32 --no-progress"
hyperfine --style basic --runs "$runs" --warmup 1 --prepare "rm -f $shm/out" \
  --export-json "$results/file-tmpfs.json" \
  -n cat "cat $big > $shm/out" \
  -n recode "$recode $big $shm/out" \
  -n recode-summary "$recode --summary $big $shm/out" >&2
# Pipe to pipe on one processor, where the three programs take turns and a pipeline's time is
# the sum of their work, and on any processors.
cpu=$(( $(nproc) - 1 ))
hyperfine --style basic --runs "$runs" --warmup 1 --export-json "$results/file-pipe.json" \
  -n cat "taskset -c $cpu sh -c 'cat $big | cat | cat > /dev/null'" \
  -n recode "taskset -c $cpu sh -c 'cat $big | $recode - - | cat > /dev/null'" \
  -n cat-any "cat $big | cat | cat > /dev/null" \
  -n recode-any "cat $big | $recode - - | cat > /dev/null" >&2
rm -rf "$shm" "$big"
shm=""

echo "=== SEG-Y files (kelvarin-cli segy recode)" >&2
if [ -x "$linux/segyio-recode" ]; then
  python3 bench/segy_bench.py "$linux" "$out" "$results/segy.json" "$(( runs > 7 ? runs : 7 ))"
else
  echo "segyio-recode is missing (Debian's segyio not found): no SEG-Y figures" >&2
  rm -f "$results/segy.json"
fi

echo "=== batch mode" >&2
inputs="$out/inputs"
list="$(cat <<'LIST'
intel64 --input intel --bits 64
intel32 --input intel --bits 32
non-intel64 --input non-intel --bits 64
non-intel32 --input non-intel --bits 32
decimal --input decimal
decimal17 --input decimal
intel64-random --input intel --bits 64
LIST
)"
while read -r name _; do
  [ -f "$inputs/$name.txt" ] || { python3 bench/make_inputs.py "$inputs"; break; }
done <<<"$list"
: >"$results/batch-identical.tsv"
# The Python baseline takes 10-40 s a run: it runs BENCH_PYTHON_RUNS times (default 1) in a
# hyperfine run of its own right after, and its output is the one compared.
# BENCH_BEFORE_CLI, when set, is a kelvarin-cli built from the commit before a change, timed
# beside the new one as its "before".
python_runs="${BENCH_PYTHON_RUNS:-1}"
while read -r name options; do
  file="$inputs/$name.txt"
  # shellcheck disable=SC2086
  "$linux/kelvarin-cli" $options - <"$file" >"$out/$name.cli"
  before=()
  [ -z "${BENCH_BEFORE_CLI:-}" ] || before=(-n before "$BENCH_BEFORE_CLI $options - < $file")
  hyperfine --style basic --runs "$runs" --warmup 1 --export-json "$results/batch-$name.json" \
    -n kelvarin-cli "$linux/kelvarin-cli $options - < $file" "${before[@]}" \
    -n cat "cat < $file" >&2
  hyperfine --style basic --runs "$python_runs" --export-json "$results/batch-$name-python.json" \
    -n python "python3 bench/baseline.py $options < $file > $out/$name.py" >&2
  if cmp -s "$out/$name.cli" "$out/$name.py"; then same=yes; else same=no; fi
  printf '%s\t%s\n' "$name" "$same" >>"$results/batch-identical.tsv"
  rm -f "$out/$name.cli" "$out/$name.py"
done <<<"$list"

echo "=== start-up of kelvarin-cli beside printf" >&2
# Scripts that call the command once per value pay its start-up each time: a process of a few
# milliseconds, so many runs, started without a shell.
hyperfine --style basic -N --runs "$((runs * 100))" --warmup 20 \
  --export-json "$results/startup-cli.json" \
  -n printf "printf %s\\n 0.1" -n kelvarin-cli "$linux/kelvarin-cli 0.1" >&2

echo "=== start-up under Wine" >&2
# A prefix and a wineserver of the benchmark's own, so that no test run shares them.
export KELVARIN_WINEPREFIX="${KELVARIN_BENCH_WINEPREFIX:-$out/wine}"
export WINEPREFIX="$KELVARIN_WINEPREFIX" WINEDEBUG=-all DISPLAY=:92 LANG=ja_JP.UTF-8
wine=yes
if [ ! -S /tmp/.X11-unix/X92 ]; then
  Xvfb :92 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -S /tmp/.X11-unix/X92 ] && break; sleep 0.1; done
fi
minimal="$(winepath -w "$windows/minimal-dialog.exe" 2>/dev/null)"
kelvarin="$(winepath -w "$windows/Kelvarin.exe" 2>/dev/null)"
# Warm the wineserver and the file cache; these starts are not counted.
tools/wine-run "$windows/startup-probe.exe" 2 "$minimal" "$kelvarin" >/dev/null
tools/wine-run "$windows/startup-probe.exe" "$((runs * 6))" "$minimal" "$kelvarin" \
  | tr -d '\r' >"$results/startup.tsv"

echo "=== sizes" >&2
: >"$results/sizes.tsv"
size_row() {  # label file strip-program imports...
  local label=$1 file=$2 strip=$3
  shift 3
  "$strip" -o "$out/stripped" "$file"
  printf '%s\t%s\t%s\t%s\n' "$label" "$(stat -c %s "$file")" "$(stat -c %s "$out/stripped")" \
    "$(echo "$@" | tr ' ' ',')" >>"$results/sizes.tsv"
  rm -f "$out/stripped"
}
pe_imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | sort -f | tr '\n' ' '; }
elf_imports() { objdump -p "$1" | sed -n 's/^\s*NEEDED\s*//p' | tr '\n' ' '; }
size_row "Kelvarin.exe" "$windows/Kelvarin.exe" x86_64-w64-mingw32-strip $(pe_imports "$windows/Kelvarin.exe")
size_row "minimal-dialog.exe (baseline)" "$windows/minimal-dialog.exe" x86_64-w64-mingw32-strip \
  $(pe_imports "$windows/minimal-dialog.exe")
size_row "kelvarin-cli.exe (Windows)" "$windows/kelvarin-cli.exe" x86_64-w64-mingw32-strip \
  $(pe_imports "$windows/kelvarin-cli.exe")
size_row "kelvarin-cli (Linux)" "$linux/kelvarin-cli" strip $(elf_imports "$linux/kelvarin-cli")

mkdir -p docs
cat /proc/loadavg >>"$results/load.txt"
python3 bench/report.py "$results" "$runs" docs/performance.md docs/array-throughput.png README.md
echo "=== wrote docs/performance.md, docs/array-throughput*.png and the README's figures" >&2
