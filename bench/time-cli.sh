#!/bin/sh
# Times ostrivel-cli against wc -l and cat on the whole world's shoreline (made on demand) and
# prints the ratios and the peak memory of each, best of several runs with a warm file cache.
# usage: bench/time-cli.sh [RUNS]   (build first: ./test.sh or scripts/build.sh)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
cli=$PWD/build/cli/ostrivel-cli
work=/tmp/ostrivel-bench
world=$work/world-full.dat
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
scripts/install-deps.sh time
bench/make-world.sh "$world" >/dev/null
head -c 30000000 "$world" > "$work/world-30mb.dat"

# Best wall time (seconds) and the peak memory (KB) of that run, of $runs runs of "$@".
best() {
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null
    cat "$work/time.txt"
  done | sort -n | head -n 1
}

cat "$world" >/dev/null  # warm the cache
set -- $(best wc -l "$world"); wc_s=$1
set -- $(best cat "$world"); cat_s=$1
set -- $(best "$cli" -q "$world"); cli_s=$1 cli_kb=$2
set -- $(best "$cli" -q -o /dev/null "$world"); null_s=$1
set -- $(best "$cli" -q "$work/world-30mb.dat"); small_kb=$2
lines=$(wc -l < "$world")
bytes=$(wc -c < "$world")

awk -v wc="$wc_s" -v cat="$cat_s" -v cli="$cli_s" -v null="$null_s" -v kb="$cli_kb" -v skb="$small_kb" \
    -v lines="$lines" -v bytes="$bytes" 'BEGIN {
  printf "input: %s (%.0f MB, %d lines)\n", ARGV[1], bytes / 1e6, lines
  printf "wc -l          %6.2f s\n", wc
  printf "cat            %6.2f s\n", cat
  printf "ostrivel-cli   %6.2f s  = %.1f x wc -l, %.1f x cat, %.0f MB/s\n", cli, cli / wc, cli / cat, bytes / 1e6 / cli
  printf "  without output %4.2f s  = %.1f x wc -l (the rest is the kernel writing the output)\n", null, null / wc
  printf "peak memory    %6.1f MB on 300 MB, %.1f MB on 30 MB (target: under 8 MB)\n", kb / 1024, skb / 1024
  exit (kb >= 8192 || skb >= 8192)
}' "$world"
