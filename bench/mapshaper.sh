# shellcheck shell=sh
# Sourced by the scripts that compare with mapshaper: npm's mapshaper 0.7, installed on demand
# into $work/mapshaper ($work being the caller's work folder), named by $mapshaper. Debian's npm
# is installed where no Node.js is already (one of its own conflicts with Debian's).
# shellcheck disable=SC2154
command -v npm >/dev/null 2>&1 || scripts/install-deps.sh npm
mapshaper=$work/mapshaper/node_modules/.bin/mapshaper
if [ ! -x "$mapshaper" ]; then
  mkdir -p "$work/mapshaper"
  (cd "$work/mapshaper" && npm install --no-audit --no-fund --silent mapshaper@0.7 >/dev/null)
fi
