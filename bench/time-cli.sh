#!/bin/bash
# Times ostrivel-cli against `wc -l` on the whole world's shoreline (made on demand), with LF and
# with CR LF line ends, and prints the ratio of the medians of alternating runs, warm cache.
#
# Each run writes a new output file; the one before is removed and synced outside the timing,
# so no run waits for the disk to take the previous run's 100 MB. The last row times what a
# second run straight after the first meets: its output replacing a file still being written
# back, which the kernel makes the replacing run wait for.
# usage: bench/time-cli.sh [RUNS]   (build first: ./test.sh or scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
cli=${OSTRIVEL_CLI:-$PWD/build/cli/ostrivel-cli}  # another build to compare with
work=/tmp/ostrivel-bench
world=$work/world-full.dat
world_crlf=$work/world-full-crlf.dat
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
scripts/install-deps.sh time
bench/make-world.sh "$world" >/dev/null
[ -s "$world_crlf" ] || sed 's/$/\r/' "$world" > "$world_crlf"
head -c 30000000 "$world" > "$work/world-30mb.dat"
out=$work/time-cli.out

# shellcheck source=bench/pinned.sh
. bench/pinned.sh

# Prints "wc_ns cli_ns" for each of $runs alternating runs on $1; $2 = fresh or replace.
alternate() {
  local input=$1 mode=$2 a b c
  cat "$input" >/dev/null
  for _ in $(seq "$runs"); do
    if [ "$mode" = fresh ]; then rm -f "$out"; sync; fi
    a=$(now); wc -l "$input" >/dev/null; b=$(now)
    "$cli" -q -r 3 -o "$out" "$input"; c=$(now)
    echo "$((b - a)) $((c - b))"
  done
}

# One row of the table for $1 (a label), input $2, mode $3; sets $last_ratio.
row() {
  alternate "$2" "$3" > "$work/times.txt"
  local wc_ns cli_ns
  wc_ns=$(cut -d' ' -f1 "$work/times.txt" | median)
  cli_ns=$(cut -d' ' -f2 "$work/times.txt" | median)
  awk -v label="$1" -v wc="$wc_ns" -v cli="$cli_ns" -v bytes="$(stat -c %s "$2")" 'BEGIN {
    printf "%-34s wc -l %6.3f s  ostrivel-cli %6.3f s  = %4.2f x wc -l, %5.0f MB/s\n",
           label, wc / 1e9, cli / 1e9, cli / wc, bytes / 1e6 / (cli / 1e9)
  }'
}

peak_kb() {
  /usr/bin/time -f "%M" -o "$work/time.txt" "$cli" -q -o "$out" "$1"
  cat "$work/time.txt"
}

echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
echo "input: $world ($(($(stat -c %s "$world") / 1000000)) MB, $(wc -l < "$world") lines), ratio 3; medians of $runs"
row "LF, new output file" "$world" fresh
row "CR LF, new output file" "$world_crlf" fresh
row "LF, replacing the run before's" "$world" replace
# The other formats against Mapgen at 1/3, alternating, medians; then their peak memory.
format_row() {
  local format=$1 a b c
  : > "$work/format-times.txt"
  for _ in $(seq "$runs"); do
    rm -f "$out" "$out.$format"; sync
    a=$(now); "$cli" -q -r 3 -o "$out" "$world"; b=$(now)
    "$cli" -q -r 3 --to "$format" -o "$out.$format" "$world"; c=$(now)
    echo "$((b - a)) $((c - b))" >> "$work/format-times.txt"
  done
  local mapgen_ns format_ns
  mapgen_ns=$(cut -d' ' -f1 "$work/format-times.txt" | median)
  format_ns=$(cut -d' ' -f2 "$work/format-times.txt" | median)
  /usr/bin/time -f "%M" -o "$work/time.txt" "$cli" -q -r 3 --to "$format" -o "$out.$format" "$world"
  awk -v f="$format" -v m="$mapgen_ns" -v o="$format_ns" -v kb="$(cat "$work/time.txt")" 'BEGIN {
    printf "--to %-8s at 1/3: %6.3f s against Mapgen %6.3f s = %4.2f x (target: 1.5 x), peak %.1f MB\n",
           f, o / 1e9, m / 1e9, o / m, kb / 1024
  }'
  rm -f "$out.$format"
}
format_row geojson
format_row bna

rm -f "$out"
big_kb=$(peak_kb "$world")
small_kb=$(peak_kb "$work/world-30mb.dat")
rm -f "$out"
awk -v kb="$big_kb" -v skb="$small_kb" 'BEGIN {
  printf "peak memory %.1f MB on 300 MB, %.1f MB on 30 MB (target: under 8 MB)\n", kb / 1024, skb / 1024
  exit (kb >= 8192 || skb >= 8192)
}'
