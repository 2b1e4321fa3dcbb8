# The version a build was made with, from the header it generated: the scripts name the window
# by its caption, which carries it. Sourced; sets $version from BUILD_DIR (default: build).
# shellcheck shell=sh
built_version() {
  sed -n 's/^#define OSTRIVEL_VERSION "\(.*\)"$/\1/p' "${1:-build}/generated/version.h"
}
