#!/bin/sh
# Installs what is missing, builds, and starts Ostrivel.
set -eu
cd "$(dirname "$0")"
scripts/build.sh
if [ -x build/ui/ostrivel ]; then
  exec build/ui/ostrivel
fi
echo "The window is not built yet; use the command line: build/cli/ostrivel-cli --help"
