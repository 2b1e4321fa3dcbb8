#!/bin/sh
# Installs what the build needs, configures and builds into build/.
# usage: scripts/build.sh [extra cmake arguments]
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $BUILD_PACKAGES $GUI_PACKAGES
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DOSTRIVEL_WERROR=ON "$@"
cmake --build build --parallel 2
