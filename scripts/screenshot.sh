#!/bin/sh
# Takes a picture of the window under a virtual X display, for the README.
# usage: scripts/screenshot.sh [OUTPUT]   (default docs/window.png; build first)
set -eu
cd "$(dirname "$0")/.."
out=${1:-docs/window.png}
scripts/install-deps.sh xvfb x11-utils imagemagick
display=:97
Xvfb "$display" -screen 0 400x200x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display build/qt/ostrivel 2>/dev/null &
app=$!
sleep 2
# The title bar must read exactly the designed caption: no application name added to it.
. scripts/version.sh
DISPLAY=$display xwininfo -root -tree | grep -F "\"Ostrivel ver.$(built_version build)\""
DISPLAY=$display import -window root -crop 290x120+0+0 +repage "$out"
echo "wrote $out"
