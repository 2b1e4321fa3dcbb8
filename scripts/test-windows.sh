#!/bin/sh
# Builds the Windows programs if needed and runs their tests with ctest under Wine, in a Wine
# prefix of its own. The Wine server is started first, or ctest's pipes stay held by it.
# usage: scripts/test-windows.sh [ctest arguments]
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $WINE_PACKAGES
scripts/build-windows.sh >/dev/null
# A Japanese locale of our own for the code page 932 runs, so none is needed system-wide.
# (localedef warns with status 1 about what it does not need.)
mkdir -p build-windows/locale
[ -d build-windows/locale/ja_JP.UTF-8 ] ||
  localedef -i ja_JP -f UTF-8 build-windows/locale/ja_JP.UTF-8 >/dev/null 2>&1 || true
[ -d build-windows/locale/ja_JP.UTF-8 ] || { echo "cannot build the ja_JP.UTF-8 locale" >&2; exit 1; }
export WINEDEBUG=-all
export WINEPREFIX="$PWD/build-windows/wine-prefix"
export WINEARCH=win64
wine=/usr/lib/wine/wine64
# The window's tests need a display: a virtual one of our own.
display=:93
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p >/dev/null 2>&1 </dev/null || true
"$wine" wineboot --init >/dev/null 2>&1 </dev/null
/usr/lib/wine/wineserver -p >/dev/null 2>&1 </dev/null || true
# Now and then a test process fails to start under Wine: no output at all, over in 10 ms, or
# (seen once) never, every thread waiting on the Wine server. It is stopped after three minutes,
# far beyond the slowest test, and run again, up to twice; a test that really fails fails every
# time.
ctest --test-dir build-windows --output-on-failure --timeout 180 --repeat until-pass:3 "$@"
[ $# -gt 0 ] || scripts/drop-on-windows-window.sh
