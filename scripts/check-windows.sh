#!/usr/bin/env bash
# Checks the Windows side of Tikko from Linux, in two steps:
#   1. every source file under src/ that Windows builds compiles for Windows with mingw-w64,
#      with no warning (-fsyntax-only). Qt, SDL, libsndfile and FluidSynth have no headers
#      for mingw on Debian: their Linux headers stand in (their APIs are the same; only their
#      build configurations differ). The variants of other systems are left out;
#   2. the platform layer's Qt-free Windows code (the key lock, its keyboard hook, the volume
#      program's place) is cross-built into a small test program, tests/platform/windows,
#      that runs under Wine in an X server of its own, with a Wine prefix of its own (about
#      30 s for both steps, Wine's own start included).
# Usage: scripts/check-windows.sh [--no-wine]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
wine=1
[ "${1:-}" = "--no-wine" ] && wine=0

packages=(g++-mingw-w64-x86-64-posix cmake ninja-build pkg-config
          qt6-base-dev libsdl2-dev libsndfile1-dev libfluidsynth-dev)
((wine)) && packages+=(wine64 xvfb xauth)
"$here/scripts/install-packages.sh" "${packages[@]}"

cxx=x86_64-w64-mingw32-g++-posix
work=$(mktemp -d /tmp/tikko-windows.XXXXXX)
# Wine's server outlives the program by a few seconds and writes the prefix as it goes.
finish() {
  if [ -d "$work/wine" ]; then
    WINEPREFIX="$work/wine" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    WINEPREFIX="$work/wine" /usr/lib/wine/wineserver64 -w 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# The three libraries' headers, and nothing else of /usr/include (whose C library is Linux's).
stand_in="$work/include"
mkdir -p "$stand_in/SDL2"
ln -s /usr/include/sndfile.h /usr/include/fluidsynth.h /usr/include/fluidsynth "$stand_in/"
ln -s "/usr/include/$(gcc -dumpmachine)/SDL2/_real_SDL_config.h" "$stand_in/SDL2/"
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$here/src" -isystem "$stand_in")
# Every Qt module there is, so that a file may include any of them.
qt=$(pkg-config --variable=includedir Qt6Core)
for module in "$qt"/Qt*/; do flags+=(-isystem "${module%/}"); done
for f in $(pkg-config --cflags Qt6Widgets sdl2 glib-2.0); do
  case "$f" in
    -I*mkspecs*) ;;  # Qt's Linux platform definitions: not for Windows
    -I/usr/include/$(gcc -dumpmachine)) ;;
    -I*) flags+=(-isystem "${f#-I}") ;;
    -D*) flags+=("$f") ;;
  esac
done

echo "== Windows: compiling src/ with mingw-w64"
# Variants for other systems end in one of these names; everything else is Windows' too.
others='_(x11|wayland|unix|posix|linux|fontconfig|qpa|mac)\.cpp$'
mapfile -t sources < <(cd "$here" && find src -name '*.cpp' | grep -Ev "$others" | sort)
printf '%s\n' "${sources[@]}" |
  (cd "$here" && xargs -P 6 -I{} sh -c '"$0" "$@" {} || { echo "FAILED: {}"; exit 255; }' "$cxx" "${flags[@]}")
echo "${#sources[@]} files compile for Windows"

echo "== Windows: the platform layer's checks"
cmake -S "$here/tests/platform/windows" -B "$here/build-windows" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$here/build-windows" --parallel 6 >/dev/null
((wine)) || exit 0
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix is made at the first start (about ten seconds); the checks then take a few.
timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" \
  /usr/lib/wine/wine64 "$here/build-windows/tst_windows.exe" </dev/null
