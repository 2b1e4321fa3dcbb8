#!/bin/sh
# Draws the README's pictures of --preview: the Cape Cod sample thinned to 1/5 and to 100 m, the
# SVG that ostrivel-cli writes turned into a PNG by rsvg-convert (librsvg2-bin, installed on
# demand).
# usage: scripts/make-preview-picture.sh   (build first: ./test.sh or scripts/build.sh)
set -eu
cd "$(dirname "$0")/.."
cli=build/cli/ostrivel-cli
[ -x "$cli" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
scripts/install-deps.sh librsvg2-bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/cape-cod-full.dat "$work/"
"$cli" -q -r 5 --preview "$work/cape-cod-1-5.svg" "$work/cape-cod-full.dat"
rsvg-convert --width 900 --background-color white "$work/cape-cod-1-5.svg" \
  -o docs/preview-cape-cod-1-5.png
echo "wrote docs/preview-cape-cod-1-5.png"
# And thinned to 100 m, for the section on thinning to a distance.
"$cli" -q --tolerance 100m --preview "$work/cape-cod-100m.svg" -o "$work/100m.dat" \
  "$work/cape-cod-full.dat"
rsvg-convert --width 900 --background-color white "$work/cape-cod-100m.svg" \
  -o docs/tolerance-cape-cod-100m.png
echo "wrote docs/tolerance-cape-cod-100m.png"
