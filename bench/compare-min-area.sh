#!/bin/bash
# --min-area on the world's shoreline (made on demand) beside mapshaper's -filter-islands: at 1 km
# and 10 km, leaving out the rings below 1 km² and 100 km². For each, side by side: points kept,
# segments left out and what GEOS finds of the rest (scripts/geometry-check.py), time and peak
# memory; then what --min-area costs the run, in alternating runs with and without it, medians.
# mapshaper (npm's, installed on demand into the work folder) thins a GeoJSON of the unthinned
# input, closed rings as Polygons, with -simplify dp interval=D keep-shapes -filter-islands
# min-area=A.
# Target: --min-area costs at most 5 % more than the same run without it.
# usage: [OSTRIVEL_BENCH_CPUS=2,3] bench/compare-min-area.sh [INPUT] [PAIRS]
#        (build first: scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${OSTRIVEL_CLI:-$PWD/build/cli/ostrivel-cli}
work=/tmp/ostrivel-bench
world=${1:-$work/world-full.dat}
pairs=${2:-5}
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
# shellcheck source=bench/pinned.sh
. bench/pinned.sh
scripts/install-deps.sh time python3-shapely
[ -s "$world" ] || bench/make-world.sh "$world" >/dev/null
# shellcheck source=bench/mapshaper.sh
. bench/mapshaper.sh
judge=scripts/geometry-check.py
geojson_input=$work/compare-input.geojson
[ -s "$geojson_input" ] || "$judge" --geojson "$world" "$geojson_input"

processors_line
echo "input: $world ($(($(stat -c %s "$world") / 1000000)) MB)"
cat "$world" "$geojson_input" >/dev/null
for tolerance in 1km 10km; do
  metres=${tolerance/km/000}
  for area in 1 100; do
    square_metres=$((area * 1000000))
    map_ns=$(timed "$mapshaper" "$geojson_input" -simplify dp interval="$metres" keep-shapes \
      -filter-islands min-area="$square_metres" -o combine-layers "$work/mapshaper-out.geojson")
    map_mb=$(peak_megabytes)
    : > "$work/with.txt"
    : > "$work/without.txt"
    for _ in $(seq "$pairs"); do
      timed "$cli" -q --tolerance "$tolerance" -o "$work/our-all.dat" "$world" >> "$work/without.txt"
      without_mb=$(peak_megabytes)
      timed "$cli" -q --tolerance "$tolerance" --min-area "${area}km2" -o "$work/our-out.dat" \
        "$world" >> "$work/with.txt"
      with_mb=$(peak_megabytes)
    done
    with_ns=$(median < "$work/with.txt")
    without_ns=$(median < "$work/without.txt")
    echo "$tolerance, below $area km²:"
    echo "  mapshaper      $("$judge" "$world" "$work/mapshaper-out.geojson"), $(seconds "$map_ns") s, $map_mb MB"
    echo "  ostrivel-cli   $("$judge" "$world" "$work/our-out.dat"), $(seconds "$with_ns") s, $with_mb MB"
    echo "  without it     $("$judge" "$world" "$work/our-all.dat"), $(seconds "$without_ns") s, $without_mb MB"
    echo "  --min-area costs $(awk -v w="$with_ns" -v o="$without_ns" 'BEGIN { printf "%.3f", w / o }') x the time (medians of $pairs alternating pairs), $(awk -v w="$with_mb" -v o="$without_mb" 'BEGIN { printf "%.3f", w / o }') x the memory"
  done
done
