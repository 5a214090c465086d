#!/usr/bin/env bash
# Checks the Windows side of Tikko from Linux, in two steps:
#   1. the sources a build for Windows compiles, as CMake lists them when it configures the
#      project for Windows (cmake/mingw-w64.cmake, cmake/windows-sources.cmake; the program
#      without its tests, as the README's recipe builds it), no more and no fewer, compile to
#      object code with mingw-w64 with no warning. Each file sees the include roots its
#      target sees there, which hold copies of the headers as on Windows. Qt, SDL, libsndfile
#      and FluidSynth have no headers for mingw on Debian: their Linux headers stand in (their
#      APIs are the same; only their build configurations differ), and nothing is linked;
#   2. the Qt-free Windows code (the key lock, its keyboard hook, the volume program's place,
#      the device names the program's files refuse) is cross-built into a small test program,
#      tests/platform/windows, that runs under Wine in an X server of its own, with a Wine
#      prefix of its own (about 30 s for both steps, Wine's own start included).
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
flags=(-std=c++20 -Wall -Wextra -Wpedantic -Werror -isystem "$stand_in")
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

echo "== Windows: what CMake builds for Windows, compiled with mingw-w64"
listing="$work/list"
cmake -S "$here" -B "$listing" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
  -DCMAKE_PROJECT_tikko_INCLUDE="$here/cmake/windows-sources.cmake" -DTIKKO_BUILD_TESTS=OFF >/dev/null
[ -s "$listing/windows-sources.txt" ] || { echo "CMake listed no sources for Windows"; exit 1; }
# One line a file: <target> <tab> <source> <tab> <include roots, ';'-separated>.
compile() {
  local target=$1 source=$2 roots=$3 includes=() root
  IFS=';' read -ra root <<<"$roots"
  for r in "${root[@]}"; do includes+=(-I"$r"); done
  "$cxx" @"$work/flags" "${includes[@]}" -c -o "$work/objects/$target.$(basename "$source").o" "$source" ||
    { echo "FAILED: $source"; return 1; }
}
export -f compile
export cxx work
printf '%q\n' "${flags[@]}" >"$work/flags"  # a response file: quoted as gcc reads it
mkdir -p "$work/objects"
tr '\t\n' '\0\0' <"$listing/windows-sources.txt" | xargs -0 -n 3 -P 6 bash -c 'compile "$@" || exit 255' compile
objects=("$work"/objects/*.o)
echo "${#objects[@]} files compile to object code for Windows, the Windows variants among them:"
echo "  $(cut -f2 "$listing/windows-sources.txt" | sed "s|^$here/||" | grep '_win\.cpp$' | tr '\n' ' ')"

echo "== Windows: the Qt-free checks, under Wine"
cmake -S "$here/tests/platform/windows" -B "$here/build-windows" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$here/build-windows" --parallel 6 >/dev/null
((wine)) || exit 0
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix is made at the first start (about ten seconds); the checks then take a few.
timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" \
  /usr/lib/wine/wine64 "$here/build-windows/tst_windows.exe" </dev/null
