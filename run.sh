#!/bin/sh
# Installs what is missing, builds, and starts Ostrivel.
set -eu
cd "$(dirname "$0")"
scripts/build.sh
exec build/qt/ostrivel
