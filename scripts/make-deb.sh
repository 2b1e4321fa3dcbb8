#!/bin/sh
# Builds the Debian package, build-deb/ostrivel_VERSION_amd64.deb: both programs, the desktop
# entry and icon, the manual pages and the README, with the package's dependencies found from
# the programs' own libraries. Then lintian checks it (any error fails), and the package is
# unpacked into a scratch root whose ostrivel-cli must print its version and convert a sample
# exactly as the build's own does.
# usage: scripts/make-deb.sh   (install it: sudo apt install ./build-deb/ostrivel_*_amd64.deb)
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $BUILD_PACKAGES $GUI_PACKAGES dpkg-dev lintian
umask 022
out=build-deb
stage=$out/stage
rm -rf "$stage" "$out"/*.deb
# Debian's hardening flags, as a package built by its tools gets them.
cmake -S . -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DOSTRIVEL_TESTS=OFF -DOSTRIVEL_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$out/build" --parallel 2 >/dev/null
DESTDIR=$PWD/$stage cmake --install "$out/build" >/dev/null
version=$(sed -n 's/^#define OSTRIVEL_VERSION "\(.*\)"$/\1/p' "$out/build/generated/version.h")
deb=$out/ostrivel_${version}_amd64.deb

# What Debian asks of every package: stripped programs, compressed manual pages and
# changelog, a copyright file.
for program in "$stage"/usr/bin/*; do
  strip --remove-section=.comment --remove-section=.note --strip-unneeded "$program"
done
gzip -9n "$stage"/usr/share/man/man1/*.1
doc=$stage/usr/share/doc/ostrivel
cp packaging/copyright "$doc/copyright"
sed "s/@VERSION@/$version/" packaging/changelog | gzip -9n > "$doc/changelog.gz"

# The libraries' packages, as dpkg-shlibdeps finds them from the programs.
mkdir -p "$out/shlibs/debian"
printf 'Source: ostrivel\n\nPackage: ostrivel\nArchitecture: any\n' > "$out/shlibs/debian/control"
depends=$(cd "$out/shlibs" && dpkg-shlibdeps -O "$PWD/../stage/usr/bin/ostrivel" \
  "$PWD/../stage/usr/bin/ostrivel-cli" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

mkdir -p "$stage/DEBIAN"
cat > "$stage/DEBIAN/control" <<CONTROL
Package: ostrivel
Version: $version
Architecture: amd64
Maintainer: The Ostrivel developers <developers@ostrivel.org>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Recommends: fonts-ipafont-gothic
Section: science
Priority: optional
Description: thins coastline files in Mapgen text format
 Ostrivel keeps of every segment of a coastline its first and last point and
 every N-th point between (N from 2 to 10), copying the numbers as text,
 unchanged, and checking every one of them.
 .
 The package holds a small window to drop files on (ostrivel) and a command
 line program for scripts (ostrivel-cli), which also surveys what each ratio
 costs, thins to a distance and writes GeoJSON and BNA.
CONTROL
(cd "$stage" && find usr -type f -exec md5sum {} + | sort -k 2) > "$stage/DEBIAN/md5sums"
dpkg-deb --root-owner-group --build "$stage" "$deb" >/dev/null
echo "built $deb"
echo "depends: $depends"

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "== installed into a scratch root"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
"$root/usr/bin/ostrivel-cli" --version
cp examples/cape-cod-full.dat "$root/east.dat"
"$root/usr/bin/ostrivel-cli" -r 3 "$root/east.dat"
"$out/build/cli/ostrivel-cli" -q -r 3 -o "$root/expected.dat" "$root/east.dat"
cmp "$root/coastline.dat" "$root/expected.dat"
echo "the installed ostrivel-cli converts as the build's does"
