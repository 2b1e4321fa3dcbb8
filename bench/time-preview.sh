#!/bin/bash
# Times ostrivel-cli -r 3 with and without --preview on the whole world's shoreline (made on
# demand), alternating, each run into new files (the ones before removed and synced outside the
# timing), and prints the ratio of the medians, the picture's size and the peak memory.
# usage: bench/time-preview.sh [RUNS]   (build first: ./test.sh or scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
cli=${OSTRIVEL_CLI:-$PWD/build/cli/ostrivel-cli}  # another build to compare with
work=/tmp/ostrivel-bench
world=$work/world-full.dat
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
scripts/install-deps.sh time
bench/make-world.sh "$world" >/dev/null
out=$work/time-preview.dat
svg=$work/time-preview.svg

# shellcheck source=bench/pinned.sh
. bench/pinned.sh
fresh() { rm -f "$out" "$svg"; sync; }

cat "$world" >/dev/null
for _ in $(seq "$runs"); do
  fresh; a=$(now); "$cli" -q -r 3 -o "$out" "$world"; b=$(now)
  fresh; c=$(now); "$cli" -q -r 3 -o "$out" --preview "$svg" "$world"; d=$(now)
  echo "$((b - a)) $((d - c))"
done > "$work/preview-times.txt"
plain_ns=$(cut -d' ' -f1 "$work/preview-times.txt" | median)
preview_ns=$(cut -d' ' -f2 "$work/preview-times.txt" | median)
/usr/bin/time -f "%M" -o "$work/time.txt" "$cli" -q -r 3 -o "$out" --preview "$svg" "$world"
awk -v plain="$plain_ns" -v preview="$preview_ns" -v svg="$(stat -c %s "$svg")" \
    -v kb="$(cat "$work/time.txt")" 'BEGIN {
  printf "without --preview %6.3f s\n", plain / 1e9
  printf "with --preview    %6.3f s  = %.2f x (target: 1.5 at most)\n", preview / 1e9, preview / plain
  printf "picture %.2f MB (target: under 3 MB), peak memory %.1f MB\n", svg / 1e6, kb / 1024
}'
rm -f "$out" "$svg"
