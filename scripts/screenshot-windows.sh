#!/bin/sh
# Takes a picture of the native Windows window under Wine on a virtual X display, for the README.
# usage: scripts/screenshot-windows.sh [OUTPUT]   (default docs/window-wine.png; build first with
# scripts/build-windows.sh)
set -eu
cd "$(dirname "$0")/.."
out=${1:-docs/window-wine.png}
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $WINE_PACKAGES imagemagick x11-utils
export WINEDEBUG=-all WINEPREFIX="$PWD/build-windows/wine-prefix" DISPLAY=:91
Xvfb "$DISPLAY" -screen 0 400x200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" 2>/dev/null; /usr/lib/wine/wineserver -k 2>/dev/null; kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
/usr/lib/wine/wine64 build-windows/win32/ostrivel.exe >/dev/null 2>&1 </dev/null &
app=$!
sleep 5
# Without a window manager Wine draws no title bar: the picture is the client area.
. scripts/version.sh
caption="\"Ostrivel ver.$(built_version build-windows)\""
geometry=$(xwininfo -root -tree | grep -F "$caption" | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | head -n 1)
import -window root -crop "$geometry" +repage "$out"
echo "wrote $out"
