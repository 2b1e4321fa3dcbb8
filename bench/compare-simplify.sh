#!/bin/bash
# Compares ostrivel-cli --tolerance with GMT's Douglas-Peucker simplifier (gmt simplify -T, -fg
# for geographic data) on the world's shoreline (made on demand) at 100 m and 1 km: points kept,
# time and peak memory side by side; then checks Ostrivel's bound by the survey's measure at
# 10 m, 100 m, 1 km and 10 km and prints the largest deviation beside each distance.
# Targets: no more points than gmt simplify plus 4 for each segment it leaves out, at least 20 x
# faster, at most 8 MB; and --tolerance at most 2 x the time of -r 3.
# usage: [OSTRIVEL_BENCH_CPUS=0,6] bench/compare-simplify.sh [INPUT]   (build first: scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${OSTRIVEL_CLI:-$PWD/build/cli/ostrivel-cli}
work=/tmp/ostrivel-bench
world=${1:-$work/world-full.dat}
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
# shellcheck source=bench/pinned.sh
. bench/pinned.sh
scripts/install-deps.sh time gmt
[ -s "$world" ] || bench/make-world.sh "$world" >/dev/null
gmt_input=$work/compare-gmt-input.txt
# GMT takes '>' for a segment header; "# -b" is a comment to it.
sed 's/^# -b$/>/' "$world" > "$gmt_input"

seconds() { awk -v ns="$1" 'BEGIN { printf "%.2f", ns / 1e9 }'; }
now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Ostrivel's time at one tolerance ($1): the median of 5 runs, so that one slow run of a noisy
# machine, or the first one after GMT's long run, does not stand for it; its peak memory is that
# of the last run.
our_time() {
  : > "$work/our-times.txt"
  for _ in 1 2 3 4 5; do
    a=$(now)
    pinned /usr/bin/time -f "%M" -o "$work/our-time.txt" "$cli" -q --tolerance "$1" -o "$work/our-out.dat" "$world"
    echo $(($(now) - a)) >> "$work/our-times.txt"
  done
  median < "$work/our-times.txt"
}

# Points and segments with points in Mapgen text ($1) or GMT text ($2 = gmt).
count_points() {
  if [ "${2:-}" = gmt ]; then
    awk '/^>/ { open = 1; next } /^#/ { next } { points++; if (open) segments++; open = 0 } END { print points + 0, segments + 0 }' "$1"
  else
    tr -d '\r' < "$1" | awk '/^# -b$/ { open = 1; next } { points++; if (open) segments++; open = 0 } END { print points + 0, segments + 0 }'
  fi
}

processors_line
echo "input: $world ($(($(stat -c %s "$world") / 1000000)) MB), $(count_points "$world" | cut -d' ' -f2) segments with points"
cat "$world" "$gmt_input" >/dev/null
for tolerance in 100m 1km; do
  gmt_tolerance=${tolerance/km/k}
  gmt_tolerance=${gmt_tolerance/m/e}
  a=$(now)
  pinned /usr/bin/time -f "%M" -o "$work/gmt-time.txt" gmt simplify "$gmt_input" -T"$gmt_tolerance" -fg > "$work/gmt-out.txt"
  b=$(now)
  ours=$(our_time "$tolerance")
  read -r gmt_points gmt_segments < <(count_points "$work/gmt-out.txt" gmt)
  read -r our_points our_segments < <(count_points "$work/our-out.dat")
  allowed=$((gmt_points + 4 * (our_segments - gmt_segments)))
  echo "$tolerance: gmt simplify $gmt_points points in $gmt_segments segments, $(seconds $((b - a))) s, $(($(cat "$work/gmt-time.txt") / 1024)) MB;" \
       "ostrivel-cli $our_points points in $our_segments segments, $(seconds "$ours") s (median of 5), $(($(cat "$work/our-time.txt") / 1024)) MB;" \
       "allowed $allowed points; $(awk -v g=$((b - a)) -v o="$ours" 'BEGIN { printf "%.0f", g / o }') x faster"
done

# Against -r 3, medians of alternating runs.
: > "$work/tolerance-times.txt"
for _ in 1 2 3 4 5; do
  a=$(now); pinned "$cli" -q -r 3 -o "$work/our-out.dat" "$world"; b=$(now)
  pinned "$cli" -q --tolerance 100m -o "$work/our-out.dat" "$world"; c=$(now)
  echo "$((b - a)) $((c - b))" >> "$work/tolerance-times.txt"
done
r3=$(cut -d' ' -f1 "$work/tolerance-times.txt" | median)
tol=$(cut -d' ' -f2 "$work/tolerance-times.txt" | median)
echo "--tolerance 100m $(seconds "$tol") s against -r 3 $(seconds "$r3") s: $(awk -v t="$tol" -v r="$r3" 'BEGIN { printf "%.2f", t / r }') x (target: 2 x at most), medians of 5 alternating runs"

# The bound, by the survey's measure: a survey cannot check it, so the test's measure is used
# through the CLI's own tests on the samples; here the largest deviation of the output is
# measured by tools/measure-thinned, built with the tests.
checker=$PWD/build/tests/measure_thinned
if [ -x "$checker" ]; then
  for tolerance in 10m 100m 1km 10km; do
    "$cli" -q --tolerance "$tolerance" -o "$work/our-out.dat" "$world"
    echo "$tolerance: largest deviation $("$checker" "$world" "$work/our-out.dat")"
  done
fi
rm -f "$gmt_input" "$work/gmt-out.txt" "$work/our-out.dat"
