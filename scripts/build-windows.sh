#!/bin/sh
# Cross-builds everything that can be built for Windows into build-windows/: ostrivel-cli.exe
# and ostrivel.exe (static), the tests, and the download ZIP.
# usage: scripts/build-windows.sh [extra cmake arguments]
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $BUILD_PACKAGES $WINDOWS_PACKAGES
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DOSTRIVEL_WERROR=ON -DOSTRIVEL_GUI=OFF -DOSTRIVEL_BENCHMARKS=OFF "$@"
cmake --build build-windows --parallel 2

# What a Windows user downloads: the exe, a short README and the samples with their licence.
dist=build-windows/ostrivel-windows
rm -rf "$dist" "$dist.zip"
mkdir -p "$dist/samples"
# Stripped: the debug information is three quarters of each file.
for exe in build-windows/cli/ostrivel-cli.exe build-windows/win32/ostrivel.exe; do
  x86_64-w64-mingw32-strip -o "$dist/$(basename "$exe")" "$exe"
done
cp packaging/README-windows.txt "$dist/README.txt"
cp examples/*.dat "$dist/samples/"
# The samples' README without what only the source tree holds (the world file's script).
sed '/^Larger inputs/,$d' examples/README.md > "$dist/samples/README.md"
(cd build-windows && zip -qr ostrivel-windows.zip ostrivel-windows)
echo "built build-windows/ostrivel-windows.zip"
