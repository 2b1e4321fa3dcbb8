#!/bin/bash
# Compares thinning a coverage (polygons that share their borders) to a distance with mapshaper,
# side by side: npm's us-atlas 3 counties and states and world-atlas 2 countries at 10 m (turned
# into GeoJSON by mapshaper itself, for this benchmark only), the countries with every feature
# twice, and a generated grid of ragged cells (bench/make-grid.py, 5 million points unless told),
# each at 100 m and 1 km. Each output is judged by the exact rule and by GEOS
# (scripts/coverage-check.py): shared points kept on one side only, junctions left out, polygons
# made invalid, overlap between neighbours (which the twice-over countries have by making).
# usage: [OSTRIVEL_BENCH_CPUS=2,3] bench/compare-coverage.sh [CELLS STEPS SIZE]   (build first)
set -eu
cd "$(dirname "$0")/.."
cli=${OSTRIVEL_CLI:-$PWD/build/cli/ostrivel-cli}
work=/tmp/ostrivel-bench
cells=${1:-200}
steps=${2:-31}
size=${3:-0.4}
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
# shellcheck source=bench/pinned.sh
. bench/pinned.sh
scripts/install-deps.sh time python3-shapely
# shellcheck source=bench/mapshaper.sh
. bench/mapshaper.sh
judge=scripts/coverage-check.py
mkdir -p "$work/atlas"
if [ ! -s "$work/atlas/node_modules/world-atlas/countries-10m.json" ]; then
  (cd "$work/atlas" && npm install --no-audit --no-fund --silent us-atlas@3 world-atlas@2 >/dev/null)
fi
atlas=$work/atlas/node_modules
[ -s "$work/counties.geojson" ] ||
  "$mapshaper" "$atlas/us-atlas/counties-10m.json" -target counties -o format=geojson \
    "$work/counties.geojson" >/dev/null 2>&1
[ -s "$work/states.geojson" ] ||
  "$mapshaper" "$atlas/us-atlas/states-10m.json" -target states -o format=geojson \
    "$work/states.geojson" >/dev/null 2>&1
[ -s "$work/countries.geojson" ] ||
  "$mapshaper" "$atlas/world-atlas/countries-10m.json" -target countries -o format=geojson \
    "$work/countries.geojson" >/dev/null 2>&1
# Every feature twice: a ring repeated whole is one border.
[ -s "$work/countries-twice.geojson" ] ||
  python3 -c 'import json, sys
d = json.load(open(sys.argv[1])); d["features"] += d["features"]; json.dump(d, open(sys.argv[2], "w"))' \
    "$work/countries.geojson" "$work/countries-twice.geojson"
grid=$work/grid-$cells-$steps-$size.geojson
if [ ! -s "$grid" ]; then
  bench/make-grid.py "$cells" "$steps" "$work/grid.dat" "$size"
  scripts/geometry-check.py --geojson "$work/grid.dat" "$grid"
  rm -f "$work/grid.dat"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

processors_line
for input in "$work/counties.geojson" "$work/states.geojson" "$work/countries.geojson" \
  "$work/countries-twice.geojson" "$grid"; do
  echo "$(basename "$input") ($(($(stat -c %s "$input") / 1000)) kB)"
  for tolerance in 100m 1km; do
    metres=${tolerance/km/000}
    metres=${metres/m/}
    map_ns=$(timed "$mapshaper" "$input" -simplify dp interval="$metres" keep-shapes \
      -o "$work/mapshaper-out.geojson")
    map_mb=$(peak_megabytes)
    our_ns=$(timed "$cli" -q --tolerance "$tolerance" -o "$work/our-out.geojson" "$input")
    our_mb=$(peak_megabytes)
    echo "  $tolerance:"
    echo "    mapshaper      $("$judge" "$input" "$work/mapshaper-out.geojson"), $(seconds "$map_ns") s, $map_mb MB"
    echo "    ostrivel-cli   $("$judge" "$input" "$work/our-out.geojson"), $(seconds "$our_ns") s, $our_mb MB"
    echo "    ostrivel-cli against mapshaper: $(ratio "$map_ns" "$our_ns") x faster, $(ratio "$map_mb" "$our_mb") x less memory"
  done
done
rm -f "$work/our-out.geojson" "$work/mapshaper-out.geojson"
