# Debian packages the project uses, by purpose. Sourced by the scripts.
# shellcheck disable=SC2034
# GEOS judges the geometry in the tests.
BUILD_PACKAGES="g++ binutils make cmake pkg-config libgtest-dev libbenchmark-dev libgeos-dev locales"
# The window's error texts are Japanese: a CJK font draws them (3.5 MB).
GUI_PACKAGES="qt6-base-dev libgl-dev fonts-dejavu-core fonts-ipafont-gothic"
# The Windows build (mingw-w64, GoogleTest's sources) and Wine to run it; zip packs the download.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix googletest zip"
WINE_PACKAGES="wine64 xvfb python3-xlib xauth"
