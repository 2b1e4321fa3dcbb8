# Debian packages the project uses, by purpose. Sourced by the scripts.
# shellcheck disable=SC2034
BUILD_PACKAGES="g++ make cmake pkg-config libgtest-dev libbenchmark-dev locales"
GUI_PACKAGES="qt6-base-dev libgl-dev fonts-dejavu-core"
