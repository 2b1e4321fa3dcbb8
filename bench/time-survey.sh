#!/bin/bash
# Times ostrivel-cli --survey and --max-deviation against a plain -r 3 conversion on the whole
# world's shoreline (made on demand), warm cache, and prints the ratios of the medians of
# alternating runs; then the peak memory of the survey on 30 MB and on 300 MB.
# usage: [OSTRIVEL_BENCH_CPUS=0,6] bench/time-survey.sh [RUNS]   (build first: ./test.sh or scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
cli=${OSTRIVEL_CLI:-$PWD/build/cli/ostrivel-cli}
work=/tmp/ostrivel-bench
world=$work/world-full.dat
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
# shellcheck source=bench/pinned.sh
. bench/pinned.sh
scripts/install-deps.sh time
bench/make-world.sh "$world" >/dev/null
head -c 30000000 "$world" > "$work/world-30mb.dat"
out=$work/time-survey.out


cat "$world" >/dev/null
: > "$work/survey-times.txt"
for _ in $(seq "$runs"); do
  rm -f "$out"; sync
  a=$(now); pinned "$cli" -q -r 3 -o "$out" "$world"; b=$(now)
  # The conversion's output is written back to disk before the survey starts: the kernel's
  # writing would otherwise take a core from the survey.
  sync
  b2=$(now); pinned "$cli" --survey "$world" >/dev/null; c=$(now)
  rm -f "$out"; sync
  d=$(now); pinned "$cli" -q --max-deviation 10km -o "$out" "$world"; e=$(now)
  echo "$((b - a)) $((c - b2)) $((e - d))" >> "$work/survey-times.txt"
done
convert_ns=$(cut -d' ' -f1 "$work/survey-times.txt" | median)
survey_ns=$(cut -d' ' -f2 "$work/survey-times.txt" | median)
choose_ns=$(cut -d' ' -f3 "$work/survey-times.txt" | median)
processors_line
echo "input: $world ($(($(stat -c %s "$world") / 1000000)) MB), medians of $runs alternating runs"
awk -v r3="$convert_ns" -v s="$survey_ns" -v m="$choose_ns" 'BEGIN {
  printf "-r 3                   %6.3f s\n", r3 / 1e9
  printf "--survey               %6.3f s  = %4.2f x -r 3 (target: 2 x at most)\n", s / 1e9, s / r3
  printf "--max-deviation 10km   %6.3f s  = %4.2f x -r 3 (target: 3 x at most)\n", m / 1e9, m / r3
}'
for input in "$work/world-30mb.dat" "$world"; do
  pinned /usr/bin/time -f "%M" -o "$work/time.txt" "$cli" --survey "$input" >/dev/null
  echo "peak memory of --survey on $(($(stat -c %s "$input") / 1000000)) MB: $(cat "$work/time.txt") KB (target: 8 MB at most)"
done
