#!/bin/sh
# Drops a sample onto the Qt window on a virtual X display (xcb) with a real XDND drag source, as
# a file manager drops, and checks that coastline.dat is what ostrivel-cli writes for it.
# usage: scripts/drop-on-qt-window.sh   (build first: ./test.sh)
set -eu
cd "$(dirname "$0")/.."
tool=${OSTRIVEL_XDND_DROP:-../shared/tools/xdnd-drop.py}
if [ ! -f "$tool" ]; then
  echo "real drop: skipped, no XDND drag source at $tool (set OSTRIVEL_XDND_DROP)"
  exit 0
fi
scripts/install-deps.sh xvfb python3-xlib
work=$(mktemp -d)
display=:90
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
cp examples/cape-cod-high-crlf.dat "$work/east.dat"
DISPLAY=$display QT_QPA_PLATFORM=xcb build/qt/ostrivel >/dev/null 2>&1 &
app=$!
python3 "$tool" --display "$display" --window-name "Ostrivel ver.1.0.0" --wait 20 "$work/east.dat"
for _ in $(seq 100); do
  [ -s "$work/coastline.dat" ] && break
  sleep 0.1
done
sleep 1  # replaced only at the run's end: what is there now is the whole output
build/cli/ostrivel-cli -q -o "$work/expected.dat" "$work/east.dat"
if cmp -s "$work/coastline.dat" "$work/expected.dat"; then
  echo "real drop on the Qt window: coastline.dat is the same as ostrivel-cli's output"
else
  echo "real drop on the Qt window: coastline.dat differs from ostrivel-cli's output" >&2
  exit 1
fi
