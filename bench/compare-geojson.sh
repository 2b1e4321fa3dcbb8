#!/bin/bash
# GeoJSON in: the world's shoreline (made on demand) as a GeoJSON document written by GDAL
# (ogr2ogr; closed rings as Polygons, open pieces as LineStrings, each with its segment's
# number), thinned by Ostrivel and by mapshaper side by side. For --tolerance 100m and 1km
# against mapshaper's -simplify dp interval=D keep-shapes: points kept, what GEOS finds of the
# geometry (scripts/geometry-check.py), time and peak memory. Then -r 3 and --tolerance 100m on
# the document against the same on the coastline as Mapgen, medians of alternating runs, and
# ogrinfo reading every output with its features and fields.
# Targets: --tolerance at least 10 x faster than mapshaper in at most an eighth of its memory;
# -r 3 in at most 16 MB and at most 1.5 x the time of the Mapgen run (the document is 1.5 x the
# file); --tolerance 100m at most 1.2 x the Mapgen run.
# usage: [OSTRIVEL_BENCH_CPUS=0,6] bench/compare-geojson.sh [INPUT.dat]   (build first)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${OSTRIVEL_CLI:-$PWD/build/cli/ostrivel-cli}
work=/tmp/ostrivel-bench
world=${1:-$work/world-full.dat}
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
# shellcheck source=bench/pinned.sh
. bench/pinned.sh
scripts/install-deps.sh time gdal-bin python3-shapely
[ -s "$world" ] || bench/make-world.sh "$world" >/dev/null
# shellcheck source=bench/mapshaper.sh
. bench/mapshaper.sh
judge=scripts/geometry-check.py
document=$work/world-gdal.geojson
if [ ! -s "$document" ]; then
  "$judge" --geojson "$world" "$work/world-plain.geojson"
  ogr2ogr -f GeoJSON "$document" "$work/world-plain.geojson"
  rm -f "$work/world-plain.geojson"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }


# Whether ogrinfo reads a document whole: its feature count and field names, as for the input.
ogr_reads() {
  local summary
  summary=$(ogrinfo -ro -al -so "$1" 2>&1 | grep -E '^(Feature Count|[a-z_]+: )' | tr '\n' ' ')
  if [ "$summary" = "$(ogrinfo -ro -al -so "$document" 2>&1 | grep -E '^(Feature Count|[a-z_]+: )' | tr '\n' ' ')" ]; then
    echo "ogrinfo reads it as the input (${summary% })"
  else
    echo "ogrinfo DIFFERS: $summary"
  fi
}

processors_line
echo "input: $document ($(($(stat -c %s "$document") / 1000000)) MB, from $world)"
cat "$world" "$document" > /dev/null
for tolerance in 100m 1km; do
  metres=${tolerance/km/000}
  metres=${metres/m/}
  map_ns=$(timed "$mapshaper" "$document" -simplify dp interval="$metres" keep-shapes \
    -o combine-layers "$work/mapshaper-out.geojson")
  map_mb=$(peak_megabytes)
  : > "$work/our-times.txt"
  for _ in 1 2 3; do
    timed "$cli" -q --tolerance "$tolerance" -o "$work/our-out.geojson" "$document" \
      >> "$work/our-times.txt"
  done
  our_ns=$(median < "$work/our-times.txt")
  our_mb=$(peak_megabytes)
  echo "$tolerance:"
  echo "  mapshaper      $("$judge" "$world" "$work/mapshaper-out.geojson"), $(seconds "$map_ns") s, $map_mb MB"
  echo "  ostrivel-cli   $("$judge" "$world" "$work/our-out.geojson"), $(seconds "$our_ns") s (median of 3), $our_mb MB"
  echo "  ostrivel-cli against mapshaper: $(ratio "$map_ns" "$our_ns") x faster, $(ratio "$map_mb" "$our_mb") x less memory"
  echo "  $(ogr_reads "$work/our-out.geojson")"
done

# -r 3 on the document against -r 3 on the Mapgen text, medians of alternating runs.
: > "$work/ratio-times.txt"
for _ in 1 2 3 4 5; do
  json=$(timed "$cli" -q -r 3 -o "$work/our-out.geojson" "$document")
  json_mb=$(peak_megabytes)
  dat=$(timed "$cli" -q -r 3 -o "$work/our-out.dat" "$world")
  echo "$json $dat $json_mb" >> "$work/ratio-times.txt"
done
json=$(cut -d' ' -f1 "$work/ratio-times.txt" | median)
dat=$(cut -d' ' -f2 "$work/ratio-times.txt" | median)
json_mb=$(cut -d' ' -f3 "$work/ratio-times.txt" | median)
echo "-r 3: GeoJSON $(seconds "$json") s, $json_mb MB; Mapgen $(seconds "$dat") s: $(ratio "$json" "$dat") x, medians of 5 alternating runs"
echo "  ostrivel-cli -r 3 $("$judge" "$world" "$work/our-out.geojson")"
echo "  $(ogr_reads "$work/our-out.geojson")"

# --tolerance 100m on the document against the same on the Mapgen text, alternating.
: > "$work/tolerance-times.txt"
for _ in 1 2 3; do
  json=$(timed "$cli" -q --tolerance 100m -o "$work/our-out.geojson" "$document")
  dat=$(timed "$cli" -q --tolerance 100m -o "$work/our-out.dat" "$world")
  echo "$json $dat" >> "$work/tolerance-times.txt"
done
json=$(cut -d' ' -f1 "$work/tolerance-times.txt" | median)
dat=$(cut -d' ' -f2 "$work/tolerance-times.txt" | median)
echo "--tolerance 100m: GeoJSON $(seconds "$json") s; Mapgen $(seconds "$dat") s: $(ratio "$json" "$dat") x, medians of 3 alternating runs"
rm -f "$work/our-out.geojson" "$work/our-out.dat" "$work/mapshaper-out.geojson"
