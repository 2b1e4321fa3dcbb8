#!/bin/bash
# Thinning to a distance beside GMT's and mapshaper's Douglas-Peucker on the world's shoreline
# (made on demand), at 100 m, 1 km and 10 km: for each, side by side, the points kept, what GEOS
# finds of the geometry (rings left with fewer than 4 points, rings made invalid, new
# intersecting pairs of segments; scripts/geometry-check.py), time and peak memory, and
# Ostrivel's largest deviation beside the distance. Then --tolerance 100m against -r 3 and, when
# OSTRIVEL_BASELINE_CLI names another build, against that one, in alternating runs.
# mapshaper (npm's, installed on demand into the work folder) thins a GeoJSON of the unthinned
# input with -simplify dp interval=D keep-shapes, closed rings as Polygons.
# Targets: Ostrivel's row 0 / 0 / 0 at every distance, no more points than mapshaper, at most a
# tenth of its time and an eighth of its memory.
# usage: [OSTRIVEL_BENCH_CPUS=0,6] [OSTRIVEL_BASELINE_CLI=...] bench/compare-simplify.sh [INPUT]
#        (build first: scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${OSTRIVEL_CLI:-$PWD/build/cli/ostrivel-cli}
work=/tmp/ostrivel-bench
world=${1:-$work/world-full.dat}
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
# shellcheck source=bench/pinned.sh
. bench/pinned.sh
scripts/install-deps.sh time gmt python3-shapely
[ -s "$world" ] || bench/make-world.sh "$world" >/dev/null
# shellcheck source=bench/mapshaper.sh
. bench/mapshaper.sh
judge=scripts/geometry-check.py
gmt_input=$work/compare-gmt-input.txt
# GMT takes '>' for a segment header; "# -b" is a comment to it.
sed 's/^# -b$/>/' "$world" > "$gmt_input"
geojson_input=$work/compare-input.geojson
"$judge" --geojson "$world" "$geojson_input"



# Ostrivel's time at one tolerance ($1): the median of 3 runs.
our_time() {
  : > "$work/our-times.txt"
  for _ in 1 2 3; do
    timed "$cli" -q --tolerance "$1" -o "$work/our-out.dat" "$world" >> "$work/our-times.txt"
  done
  median < "$work/our-times.txt"
}

# Points in GMT text.
gmt_points() { awk '/^>/ || /^#/ { next } { points++ } END { print points + 0 }' "$1"; }

processors_line
echo "input: $world ($(($(stat -c %s "$world") / 1000000)) MB)"
cat "$world" "$gmt_input" "$geojson_input" >/dev/null
checker=$PWD/build/tests/measure_thinned
for tolerance in 100m 1km 10km; do
  metres=${tolerance/km/000}
  metres=${metres/m/}
  gmt_tolerance=${tolerance/km/k}
  gmt_tolerance=${gmt_tolerance/m/e}
  gmt_ns=$(timed gmt simplify "$gmt_input" -T"$gmt_tolerance" -fg)
  gmt_mb=$(peak_megabytes)
  pinned gmt simplify "$gmt_input" -T"$gmt_tolerance" -fg > "$work/gmt-out.txt"
  map_ns=$(timed "$mapshaper" "$geojson_input" -simplify dp interval="$metres" keep-shapes \
    -o combine-layers "$work/mapshaper-out.geojson")
  map_mb=$(peak_megabytes)
  our_ns=$(our_time "$tolerance")
  our_mb=$(peak_megabytes)
  echo "$tolerance:"
  echo "  gmt simplify   $(gmt_points "$work/gmt-out.txt") points (geometry not judged: its segments are not matched to the input's), $(seconds "$gmt_ns") s, $gmt_mb MB"
  echo "  mapshaper      $("$judge" "$world" "$work/mapshaper-out.geojson"), $(seconds "$map_ns") s, $map_mb MB"
  echo "  ostrivel-cli   $("$judge" "$world" "$work/our-out.dat"), $(seconds "$our_ns") s (median of 3), $our_mb MB"
  if [ -x "$checker" ]; then
    echo "  ostrivel-cli largest deviation $("$checker" "$world" "$work/our-out.dat") (bound $tolerance)"
  fi
  echo "  ostrivel-cli against mapshaper: $(awk -v m="$map_ns" -v o="$our_ns" 'BEGIN { printf "%.1f", m / o }') x faster, $(awk -v m="$map_mb" -v o="$our_mb" 'BEGIN { printf "%.1f", m / o }') x less memory"
done

# Against -r 3, and the baseline build, medians of alternating runs.
: > "$work/tolerance-times.txt"
for _ in 1 2 3 4 5; do
  r3=$(timed "$cli" -q -r 3 -o "$work/our-out.dat" "$world")
  tol=$(timed "$cli" -q --tolerance 100m -o "$work/our-out.dat" "$world")
  base=0
  if [ -n "${OSTRIVEL_BASELINE_CLI:-}" ]; then
    base=$(timed "$OSTRIVEL_BASELINE_CLI" -q --tolerance 100m -o "$work/our-out.dat" "$world")
  fi
  echo "$r3 $tol $base" >> "$work/tolerance-times.txt"
done
r3=$(cut -d' ' -f1 "$work/tolerance-times.txt" | median)
tol=$(cut -d' ' -f2 "$work/tolerance-times.txt" | median)
echo "--tolerance 100m $(seconds "$tol") s against -r 3 $(seconds "$r3") s: $(awk -v t="$tol" -v r="$r3" 'BEGIN { printf "%.2f", t / r }') x, medians of 5 alternating runs"
if [ -n "${OSTRIVEL_BASELINE_CLI:-}" ]; then
  base=$(cut -d' ' -f3 "$work/tolerance-times.txt" | median)
  echo "--tolerance 100m against $OSTRIVEL_BASELINE_CLI $(seconds "$base") s: $(awk -v t="$tol" -v b="$base" 'BEGIN { printf "%.2f", t / b }') x (target: 3 x at most)"
fi
rm -f "$gmt_input" "$geojson_input" "$work/gmt-out.txt" "$work/our-out.dat" "$work/mapshaper-out.geojson"
