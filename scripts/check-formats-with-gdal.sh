#!/bin/sh
# An outside check of the GeoJSON ostrivel-cli writes: GDAL's ogrinfo (Debian's gdal-bin,
# installed on demand) opens it for both samples and must count one feature for each segment
# that has points, as the run's own count of segments with points gives.
# usage: scripts/check-formats-with-gdal.sh   (build first: scripts/build.sh)
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh gdal-bin
cli=$PWD/build/cli/ostrivel-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for sample in examples/cape-cod-full.dat examples/cape-cod-high-crlf.dat; do
  "$cli" -q --to geojson -o "$work/out.geojson" "$sample"
  "$cli" -q -o "$work/out.dat" "$sample"
  # Segments with points: headers followed by a point line, and points before the first one.
  expected=$(tr -d '\r' < "$work/out.dat" | awk '
    /^# -b$/ { open = 1; next }
    { if (open || NR == 1) { count++ } open = 0 }
    END { print count + 0 }')
  found=$(ogrinfo -so -al "$work/out.geojson" | sed -n 's/^Feature Count: //p')
  if [ "$found" != "$expected" ]; then
    echo "$sample: ogrinfo counts $found features, the output has $expected segments with points" >&2
    exit 1
  fi
  echo "$sample: ogrinfo opens the GeoJSON, $found features"
done
