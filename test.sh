#!/bin/sh
# Installs what is missing, builds, and runs every test (window tests on Qt's offscreen platform).
set -eu
cd "$(dirname "$0")"
scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel 2
