#!/bin/sh
# The whole proof beyond ./test.sh: clang-format and clang-tidy on the tree, every test under
# AddressSanitizer and UndefinedBehaviorSanitizer, the core's tests under ThreadSanitizer, both
# fuzzers, valgrind on the samples, GDAL reading our GeoJSON, and the large and hostile inputs.
# usage: scripts/check-all.sh [--quick]   (--quick: the short form CI runs on every submission)
set -eu
cd "$(dirname "$0")/.."
quick=${1:-}
fuzz_seconds=180
[ "$quick" = "--quick" ] && fuzz_seconds=60
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $BUILD_PACKAGES $GUI_PACKAGES

echo "== the normal build"
scripts/build.sh >/dev/null

echo "== the tree's layout and clang-tidy's checks"
scripts/check-style.sh

echo "== every test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build build-sanitize --parallel 2 >/dev/null
if ! QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure --parallel 2 \
    > build-sanitize/ctest.log 2>&1; then
  tail -n 80 build-sanitize/ctest.log
  exit 1
fi
tail -n 3 build-sanitize/ctest.log

echo "== the core's tests under ThreadSanitizer"
cmake --preset threads >/dev/null
cmake --build build-threads --parallel 2 >/dev/null
# A race reported makes its program exit with 66, and its test fail.
if ! ctest --test-dir build-threads --output-on-failure --parallel 2 \
    > build-threads/ctest.log 2>&1; then
  tail -n 80 build-threads/ctest.log
  exit 1
fi
tail -n 3 build-threads/ctest.log

echo "== fuzzing, $fuzz_seconds s a target"
scripts/fuzz "$fuzz_seconds"

echo "== valgrind"
scripts/valgrind-samples.sh

echo "== the GeoJSON read by GDAL"
scripts/check-formats-with-gdal.sh

echo "== large and hostile inputs"
bench/hostile-inputs.sh $quick
