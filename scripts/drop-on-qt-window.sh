#!/bin/sh
# Drops a sample onto the Qt window on a virtual X display (xcb) with a real XDND drag source, as
# a file manager drops, and checks that coastline.dat is what ostrivel-cli writes for it.
# usage: scripts/drop-on-qt-window.sh   (build first: ./test.sh)
set -eu
cd "$(dirname "$0")/.."
build_dir=build
. scripts/real-drop.sh
scripts/install-deps.sh xvfb python3-xlib
start_display :90
cp examples/cape-cod-high-crlf.dat "$work/east.dat"
DISPLAY=$display QT_QPA_PLATFORM=xcb build/qt/ostrivel >/dev/null 2>&1 &
app=$!
drop_and_wait "$work/east.dat" --display "$display"
build/cli/ostrivel-cli -q -o "$work/expected.dat" "$work/east.dat"
expect_cli_output "$work/east.dat" "$work/expected.dat" "the Qt window"
