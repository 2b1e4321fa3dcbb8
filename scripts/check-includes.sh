#!/bin/sh
# Fails when a source file of ours includes a header by a path that climbs out of its folder
# ("../"), which would reach a layer its target does not link.
# usage: scripts/check-includes.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/..}"
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*\.\./' \
  --include='*.cpp' --include='*.h' --include='*.inc' \
  scan platform validity thinning measure format conversion preview form cli qt win32 tests bench || true)
if [ -n "$found" ]; then
  echo "includes that climb out of their folder:" >&2
  echo "$found" >&2
  exit 1
fi
