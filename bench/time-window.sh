#!/bin/sh
# Times a drop of the whole world's shoreline three times over (about 900 MB) through the window
# against ostrivel-cli on the same file, best of several runs: on Qt's offscreen platform and on
# a real X server (Xvfb, the xcb platform). Prints the ratios (target: 1.2 at most, in both).
# usage: bench/time-window.sh [RUNS]   (build first: ./test.sh or scripts/build.sh)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
work=/tmp/ostrivel-bench
world=$work/world-full.dat
world3=$work/world-3x.dat
scripts/install-deps.sh time xvfb
bench/make-world.sh "$world" >/dev/null
[ -s "$world3" ] || cat "$world" "$world" "$world" > "$world3"
cat "$world3" >/dev/null  # warm the cache

display=:96
Xvfb "$display" -screen 0 640x480x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

best() { sort -n | head -n 1; }
cli_best=$(for _ in $(seq "$runs"); do
  /usr/bin/time -f "%e" build/cli/ostrivel-cli -q "$world3" 2>&1 >/dev/null | tail -n 1
done | best)
offscreen_best=$(for _ in $(seq "$runs"); do
  QT_QPA_PLATFORM=offscreen build/bench/window_bench "$world3" 2>/dev/null
done | best)
xcb_best=$(for _ in $(seq "$runs"); do
  DISPLAY=$display QT_QPA_PLATFORM=xcb build/bench/window_bench "$world3" 2>/dev/null
done | best)

grep -m1 'model name' /proc/cpuinfo | sed 's/.*: /processor: /'
awk -v cli="$cli_best" -v off="$offscreen_best" -v xcb="$xcb_best" 'BEGIN {
  printf "ostrivel-cli        %6.2f s\n", cli
  printf "window, offscreen   %6.2f s  = %.2f x ostrivel-cli (target: 1.2 at most)\n", off, off / cli
  printf "window, xcb (Xvfb)  %6.2f s  = %.2f x ostrivel-cli (target: 1.2 at most)\n", xcb, xcb / cli
  exit (off > 1.2 * cli || xcb > 1.2 * cli)
}'
