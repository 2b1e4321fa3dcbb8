#!/bin/sh
# Drops a sample onto the native window under Wine with a real XDND drag source (as a file
# manager drops) and checks that coastline.dat is what ostrivel-cli.exe writes for it.
# Run by scripts/test-windows.sh with the Wine prefix and the display set up.
# usage: scripts/drop-on-windows-window.sh
set -eu
cd "$(dirname "$0")/.."
tool=${OSTRIVEL_XDND_DROP:-../shared/tools/xdnd-drop.py}
if [ ! -f "$tool" ]; then
  echo "real drop: skipped, no XDND drag source at $tool (set OSTRIVEL_XDND_DROP)"
  exit 0
fi
work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
cp examples/cape-cod-full.dat "$work/east.dat"
/usr/lib/wine/wine64 build-windows/win32/ostrivel.exe >/dev/null 2>&1 </dev/null &
app=$!
python3 "$tool" --window-name "Ostrivel ver.1.0.0" --wait 20 "$work/east.dat"
for _ in $(seq 100); do
  [ -s "$work/coastline.dat" ] && break
  sleep 0.1
done
sleep 1  # replaced only at the run's end: what is there now is the whole output
/usr/lib/wine/wine64 build-windows/cli/ostrivel-cli.exe -q -o "Z:$work/expected.dat" \
  "Z:$work/east.dat" </dev/null
if cmp -s "$work/coastline.dat" "$work/expected.dat"; then
  echo "real drop: coastline.dat is the same as ostrivel-cli.exe's output"
else
  echo "real drop: coastline.dat differs from ostrivel-cli.exe's output" >&2
  exit 1
fi
