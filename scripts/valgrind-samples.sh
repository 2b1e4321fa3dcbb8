#!/bin/sh
# Runs ostrivel-cli on the sample coastlines under valgrind's memcheck: any error or leak fails.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh valgrind
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for sample in examples/*.dat; do
  for ratio in 2 10; do
    valgrind --quiet --error-exitcode=1 --leak-check=full --show-leak-kinds=all \
      --errors-for-leak-kinds=all build/cli/ostrivel-cli -q -r "$ratio" -o "$out/coastline.dat" \
      "$sample"
    echo "valgrind: $sample at 1/$ratio: no errors, no leaks"
  done
done
