#!/bin/sh
# Builds the core with the plain C++ scanners that processors without SSE2 take, into
# build-portable/, and runs the tests on it.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-portable -DCMAKE_BUILD_TYPE=Release -DOSTRIVEL_WERROR=ON \
  -DOSTRIVEL_PORTABLE_SCAN=ON -DOSTRIVEL_GUI=OFF -DOSTRIVEL_BENCHMARKS=OFF >/dev/null
cmake --build build-portable --parallel 2 >/dev/null
ctest --test-dir build-portable --output-on-failure --parallel 2
