#!/bin/sh
# The tree as the project writes it: clang-format's layout on every C++ file, and clang-tidy's
# checks (.clang-tidy) on every file the Linux build compiles, each finding a failure.
# usage: scripts/check-style.sh   (after a build in build/, which writes compile_commands.json)
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang-format clang-tidy
[ -f build/compile_commands.json ] || { echo "build first: scripts/build.sh" >&2; exit 1; }

echo "== clang-format"
# The .inc files are tables of digits, laid out as data.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== clang-tidy"
# The Windows-only files are not in the Linux build's commands; the Windows build checks them
# with its warnings.
log=build/clang-tidy.log
run-clang-tidy -p build -j 2 -quiet "$PWD/(scan|platform|validity|thinning|measure|format|conversion|preview|form|cli|qt|tests|bench)/" \
  > "$log" 2>&1 || true
if grep -q 'warning:\|error:' "$log"; then
  grep -A3 'warning:\|error:' "$log" | sed 's/\x1b\[[0-9;]*m//g' | head -n 60 >&2
  echo "clang-tidy: findings above (all of them in $log)" >&2
  exit 1
fi
echo "clang-tidy: no findings"
