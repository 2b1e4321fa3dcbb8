#!/bin/sh
# Drops a sample onto the native window under Wine with a real XDND drag source (as a file
# manager drops) and checks that coastline.dat is what ostrivel-cli.exe writes for it.
# Run by scripts/test-windows.sh with the Wine prefix and the display set up.
# usage: scripts/drop-on-windows-window.sh
set -eu
cd "$(dirname "$0")/.."
build_dir=build-windows
. scripts/real-drop.sh
work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
cp examples/cape-cod-full.dat "$work/east.dat"
/usr/lib/wine/wine64 build-windows/win32/ostrivel.exe >/dev/null 2>&1 </dev/null &
app=$!
drop_and_wait "$work/east.dat"
/usr/lib/wine/wine64 build-windows/cli/ostrivel-cli.exe -q -o "Z:$work/expected.dat" \
  "Z:$work/east.dat" </dev/null
expect_cli_output "$work/east.dat" "$work/expected.dat" "the Windows window"
