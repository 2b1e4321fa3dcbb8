#!/bin/sh
# Makes the whole world's shoreline at full resolution (about 300 MB, 10.8 million lines) from
# GSHHG, installing the Debian packages gmt and gmt-gshhg-full on demand.
# usage: bench/make-world.sh [OUTPUT]   (default /tmp/ostrivel-bench/world-full.dat)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-/tmp/ostrivel-bench/world-full.dat}
mkdir -p "$(dirname "$out")"
if [ -s "$out" ]; then
  echo "$out exists"
  exit 0
fi
"$here/cut-coastline.sh" -Rd f "$out"
echo "made $out"
