#!/usr/bin/env bash
# Batch mode timed in turn with awk '{print $1}' of the same file: on a machine shared with other
# work, the two of one pair see the same load, so the ratio and the floor hold where hyperfine's
# separate runs drift.
#
# Usage: batch_pairs.sh CLI INPUTS [PAIRS [CPUS]]. INPUTS is make_inputs.py's directory; PAIRS
# interleaved pairs a file (default 7), pinned with taskset to CPUS (default 7; "" runs them
# unpinned). Prints, for each
# file: its lines, the median seconds of each side with their range, and the median of the
# millions of lines a second.
set -euo pipefail
cli="$1"
inputs="$2"
pairs="${3:-7}"
cpus="${4:-7}"
uptime >&2
cases="$(cat <<'LIST'
intel64-random --input intel --bits 64
decimal17 --input decimal
decimal --input decimal
intel64 --input intel --bits 64
non-intel64 --input non-intel --bits 64
LIST
)"
# The time of one run in microseconds, output thrown away: the wall time, or with BATCH_CPU=1
# its processor time (user and system), which a loaded machine's waits for a processor leave out.
seconds() {  # command...
  local TIMEFORMAT='%3R %3U %3S' times
  times=$({ time "$@" >/dev/null; } 2>&1)
  read -r real user system <<<"$times"
  if [ "${BATCH_CPU:-0}" = 1 ]; then
    echo "($user + $system) * 1000000 / 1" | bc
  else
    echo "$real * 1000000 / 1" | bc
  fi
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
range() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.3f-%.3f", lo / 1e6, hi / 1e6}'; }
printf '%-16s %9s %24s %24s %8s %8s\n' file lines "kelvarin-cli s (range)" "awk s (range)" "M/s" "awk M/s"
while read -r name options; do
  file="$inputs/$name.txt"
  lines=$(wc -l <"$file")
  cli_times=()
  awk_times=()
  pin=()
  [ -z "$cpus" ] || pin=(taskset -c "$cpus")
  # shellcheck disable=SC2086
  "${pin[@]}" "$cli" $options - <"$file" >/dev/null  # warm-up
  for _ in $(seq "$pairs"); do
    # shellcheck disable=SC2086
    cli_times+=("$(seconds "${pin[@]}" sh -c "exec \"\$0\" $options - <\"\$1\"" "$cli" "$file")")
    awk_times+=("$(seconds "${pin[@]}" sh -c "exec awk '{print \$1}' <\"\$0\"" "$file")")
  done
  cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
  awk_median=$(printf '%s\n' "${awk_times[@]}" | median)
  printf '%-16s %9d %13.3f %-10s %13.3f %-10s %8.2f %8.2f\n' "$name" "$lines" \
    "$(echo "$cli_median / 1000000" | bc -l)" "($(printf '%s\n' "${cli_times[@]}" | range))" \
    "$(echo "$awk_median / 1000000" | bc -l)" "($(printf '%s\n' "${awk_times[@]}" | range))" \
    "$(echo "$lines / $cli_median" | bc -l)" "$(echo "$lines / $awk_median" | bc -l)"
done <<<"$cases"
uptime >&2
