#!/bin/sh
# Times a conversion of the whole world's shoreline through the window (offscreen) against
# ostrivel-cli on the same file, best of several runs, and prints the ratio (target: 1.2 at most).
# usage: bench/time-window.sh [RUNS]   (build first: ./test.sh or scripts/build.sh)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
work=/tmp/ostrivel-bench
world=$work/world-full.dat
scripts/install-deps.sh time
bench/make-world.sh "$world" >/dev/null
cat "$world" >/dev/null  # warm the cache

cli_best=$(for _ in $(seq "$runs"); do
  /usr/bin/time -f "%e" build/cli/ostrivel-cli -q "$world" 2>&1 >/dev/null | tail -n 1
done | sort -n | head -n 1)
window_best=$(for _ in $(seq "$runs"); do
  QT_QPA_PLATFORM=offscreen build/bench/window_bench "$world" 2>/dev/null
done | sort -n | head -n 1)

awk -v cli="$cli_best" -v window="$window_best" 'BEGIN {
  printf "ostrivel-cli   %6.2f s\n", cli
  printf "window         %6.2f s  = %.2f x ostrivel-cli (target: 1.2 at most)\n", window, window / cli
  exit (window > 1.2 * cli)
}'
