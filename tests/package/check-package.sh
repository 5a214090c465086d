#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree, checks it with lintian, installs
# it on this system (through sudo when not root), and starts the installed /usr/bin/tikko as
# a new user would: --help and a missing display answered without a window, then the
# end-to-end scenario of installed_e2e.py under Xvfb and openbox.
#   tests/package/check-package.sh [JOBS]
# The package stays installed; the built files are kept in build-package/.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${1:-$(nproc)}
out="$here/build-package"

# build-essential: dpkg-buildpackage checks for it before anything else (a fresh machine lacks it).
"$here/scripts/install-packages.sh" build-essential dpkg-dev debhelper lintian fakeroot

# dpkg-buildpackage writes next to the source folder: a copy keeps that inside build-package/.
version=$(sed -n '1s/^tikko (\([^)]*\)).*/\1/p' "$here/debian/changelog")
rm -rf "$out"
mkdir -p "$out/tikko-$version"
tar -C "$here" --exclude='./build*' --exclude=./.git --exclude='./obj-*' \
    --exclude=./debian/tikko --exclude=./debian/.debhelper -cf - . |
  tar -C "$out/tikko-$version" -xf -

echo "-- dpkg-buildpackage"
if ! (cd "$out/tikko-$version" &&
      DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log"
  echo "the Debian package did not build (whole log: $out/build.log)"
  exit 1
fi
deb="$out/tikko_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb"; ls "$out"; exit 1; }

echo "-- lintian"
lintian --fail-on error --info "$deb" | tee "$out/lintian.log"

echo "-- install"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -q \
  --no-install-recommends --reinstall "$deb" >"$out/install.log" 2>&1 ||
  { cat "$out/install.log"; echo "the package did not install"; exit 1; }
dpkg -L tikko | grep -qx /usr/bin/tikko

echo "-- /usr/bin/tikko without a window"
/usr/bin/tikko --help | grep -q "^Usage: tikko"
[ "$(/usr/bin/tikko --version)" = "tikko $version" ]
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$out/nohome" /usr/bin/tikko 2>&1)
status=$?
set -e
if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$message" | wc -l)" -ne 1 ] || [ -e "$out/nohome" ]; then
  echo "without a display: status $status, said: $message"
  exit 1
fi

echo "-- /usr/bin/tikko from its menu entry, in an empty home"
/usr/bin/python3 "$here/tests/package/installed_e2e.py" --screens "$out/screens"
