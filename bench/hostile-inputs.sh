#!/bin/bash
# Runs ostrivel-cli on large and hostile inputs, printing wall time and peak memory of each, and
# fails when memory grows with the input (peak 8 MB or more) or the output differs from what
# the rules give.
# usage: bench/hostile-inputs.sh [--quick]
#   full:    the whole world (300 MB, made on demand), 1 GB without LF, 1 GB of one
#            TAB-separated line, 100 million empty lines, 10 million headers, a GeoJSON
#            document of one 1 GB string and one of a 50-million-digit number, positions of
#            10 million blanks, 50 million blanks between two, 10 million altitudes, a ring
#            held whole with such a position, 10 million one-point segments thinned to a distance,
#            a million islets left out by --min-area
#   --quick: a tenth of each, with the samples repeated in place of the world (for CI)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${OSTRIVEL_CLI:-$PWD/build/cli/ostrivel-cli}  # another build to compare with
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
scripts/install-deps.sh time
work=/tmp/ostrivel-hostile
mkdir -p "$work"
trap 'rm -f "$work"/*.in "$work"/*.out "$work"/*.expected' EXIT

scale=1
[ "${1:-}" = "--quick" ] && scale=10
gigabyte=$((1000000000 / scale))
limit_kb=8192
failures=0

# Runs the CLI on "$work/$1.in", with the options after the name, and checks its peak memory
# (below $limit_kb, or $2 KB for a check_kept run) and that its output equals
# "$work/$1.expected".
check() {
  local name=$1 input=$work/$1.in
  shift
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$cli" -q "$@" -o "$work/$name.out" "$input" \
    2> "$work/$name.err" || true
  read -r seconds kb < "$work/time.txt"
  local verdict=ok
  if [ "$kb" -ge "${run_limit_kb:-$limit_kb}" ]; then verdict="FAILED: memory"; fi
  if ! cmp -s "$work/$name.out" "$work/$name.expected"; then verdict="FAILED: output"; fi
  [ "$verdict" = ok ] || failures=$((failures + 1))
  awk -v name="$name" -v bytes="$(stat -c %s "$input")" -v s="$seconds" -v kb="$kb" \
      -v verdict="$verdict" \
      'BEGIN { printf "%-26s %8.1f MB %7.2f s %7.1f MB peak  %s\n", name, bytes / 1e6, s, kb / 1024, verdict }'
  rm -f "$input" "$work/$name.out" "$work/$name.expected"
}

echo "input                          size      time   memory"
if [ $scale -eq 1 ]; then
  bench/make-world.sh /tmp/ostrivel-bench/world-full.dat >/dev/null
  cp /tmp/ostrivel-bench/world-full.dat "$work/world.in"
else
  for _ in $(seq 200); do cat examples/cape-cod-full.dat; done > "$work/world.in"
fi
awk -v ratio=2 -f bench/thin-model.awk "$work/world.in" > "$work/world.expected"
check world

# No LF at all: nothing is ever a complete line, so nothing is written.
head -c "$gigabyte" /dev/zero | tr '\0' '7' > "$work/no-line-feed.in"
: > "$work/no-line-feed.expected"
check no-line-feed

# One line of numbers and TABs without end: every field is checked, none makes a point.
yes '1.5' | tr '\n' '\t' | head -c "$gigabyte" > "$work/one-tab-line.in" || true
: > "$work/one-tab-line.expected"
check one-tab-line

head -c $((100000000 / scale)) /dev/zero | tr '\0' '\n' > "$work/empty-lines.in"
: > "$work/empty-lines.expected"
check empty-lines

yes '# -b' | head -n $((10000000 / scale)) > "$work/headers.in" || true
yes '# -b' | head -n $((10000000 / scale)) | sed 's/$/\r/' > "$work/headers.expected" || true
check headers

# A GeoJSON document of one long string: read as it comes, held nowhere, written as it stood.
{ printf '{"type":"Feature","geometry":null,"properties":{"note":"'
  head -c "$gigabyte" /dev/zero | tr '\0' 'x'
  printf '"}}'; } > "$work/geojson-long-string.in"
cp "$work/geojson-long-string.in" "$work/geojson-long-string.expected"
check geojson-long-string

# A number of 50 million digits as a property: judged in a few bytes, written as it stood.
{ printf '{"type":"Feature","geometry":null,"properties":{"n":'
  head -c $((50000000 / scale)) /dev/zero | tr '\0' '7'
  printf '}}'; } > "$work/geojson-long-number.in"
cp "$work/geojson-long-number.in" "$work/geojson-long-number.expected"
check geojson-long-number

# GeoJSON positions of hostile length, read as streams and copied by their places: blanks
# inside a position and between two, a position of millions of altitudes, and a ring whose long
# position it keeps whole (three of four kept at 1/2).
# Each long enough to show in the peak at either scale.
blanks=10000000
line() { printf '{"type":"LineString","coordinates":[%s]}' "$1"; }
{ printf '{"type":"LineString","coordinates":[[0,0],[1,'
  head -c "$blanks" /dev/zero | tr '\0' ' '
  printf '1],[2,0]]}'; } > "$work/geojson-blanks-in-a-position.in"
line '[0,0],[2,0]' > "$work/geojson-blanks-in-a-position.expected"
check geojson-blanks-in-a-position
{ printf '{"type":"LineString","coordinates":[[0,0],[1,1]'
  head -c $((5 * blanks)) /dev/zero | tr '\0' ' '
  printf ',[2,0]]}'; } > "$work/geojson-blanks-between.in"
{ printf '{"type":"LineString","coordinates":[[0,0]'
  head -c $((5 * blanks)) /dev/zero | tr '\0' ' '
  printf ',[2,0]]}'; } > "$work/geojson-blanks-between.expected"
check geojson-blanks-between
{ printf '{"type":"LineString","coordinates":[[0,0],[1,1'
  yes ',7' | head -n "$blanks" | tr -d '\n' || true
  printf '],[2,0]]}'; } > "$work/geojson-altitudes.in"
line '[0,0],[2,0]' > "$work/geojson-altitudes.expected"
check geojson-altitudes
{ printf '{"type":"Polygon","coordinates":[[[0,0],[1,'
  head -c "$blanks" /dev/zero | tr '\0' ' '
  printf '0],[1,1],[0,0]]]}'; } > "$work/geojson-long-ring.in"
cp "$work/geojson-long-ring.in" "$work/geojson-long-ring.expected"
check geojson-long-ring

# Thinning to a distance holds what it keeps: 10 million one-point segments, or 5 million of
# two, each point kept, may cost 32 bytes a point beside the usual room, whatever the segments.
segments=$((10000000 / scale))
awk -v n="$segments" 'BEGIN { for (i = 0; i < n; i++)
  printf "# -b\n%d.%04d\t%d.%03d\n", i % 360 - 180, i % 10000, i % 170 - 85, i % 1000 }' \
  > "$work/one-point-segments.in"
sed 's/$/\r/' "$work/one-point-segments.in" > "$work/one-point-segments.expected"
run_limit_kb=$((limit_kb + segments * 32 / 1024)) check one-point-segments --tolerance 1
awk -v n="$((segments / 2))" 'BEGIN { for (i = 0; i < n; i++)
  printf "# -b\n%d.%04d\t%d.%03d\n%d.%04d\t%d.%03d\n", i % 360 - 180, i % 10000, i % 170 - 85,
    i % 1000, i % 360 - 180, i % 10000 + 1, i % 170 - 85, i % 1000 }' > "$work/two-point-segments.in"
sed 's/$/\r/' "$work/two-point-segments.in" > "$work/two-point-segments.expected"
run_limit_kb=$((limit_kb + segments * 32 / 1024)) check two-point-segments --tolerance 1

# --min-area holds a bit a segment and 12 bytes a ring below the area, beside the 4 MB of blocks
# the shared positions are gathered in: a million islets of 12,000 m², all left out at a ratio.
rings=$((1000000 / scale))
awk -v n="$rings" 'BEGIN { for (i = 0; i < n; i++) { x = i % 3000 / 10; y = int(i / 3000) / 20 - 42
  printf "# -b\n%.4f\t%.4f\n%.4f\t%.4f\n%.4f\t%.4f\n%.4f\t%.4f\n%.4f\t%.4f\n", x, y, x + 0.001, y,
    x + 0.001, y + 0.001, x, y + 0.001, x, y } }' > "$work/small-rings.in"
: > "$work/small-rings.expected"
run_limit_kb=$((limit_kb + 4096 + rings * 16 / 1024)) check small-rings -r 2 --min-area 1km2

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
