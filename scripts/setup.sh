#!/usr/bin/env bash
# Installs the Debian packages Tikko needs to build, run and test, and builds it into build/.
# Quick when everything is already there. Usage: scripts/setup.sh [extra cmake args...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  # build
  cmake g++ ninja-build pkg-config qt6-base-dev libsdl2-dev libsndfile1-dev libfluidsynth-dev
  libxcb1-dev libfontconfig-dev libbenchmark-dev
  # build: the Wayland key lock (the protocol's generated client code, Qt's native handles)
  libwayland-dev libwayland-bin wayland-protocols qt6-base-private-dev
  # run: the General MIDI SoundFont, the fonts the windows name, the desktop's mixer program
  timgm6mb-soundfont fonts-liberation2
  # tests: a real X server, a window manager, input and screenshots
  xvfb xauth xdotool openbox imagemagick x11-utils python3 python3-numpy
  # tests: a Wayland compositor with key bindings, keys sent to it, Qt's Wayland plugin
  sway wtype qt6-wayland
  # reliability: fuzzing with clang's libFuzzer, and the read-only test's private mounts
  clang libclang-rt-14-dev util-linux
  # whole-program benchmark (bench/whole): X events, damage and XTEST from Python
  python3-xlib
)

"$here/scripts/install-packages.sh" "${packages[@]}"

cmake -S "$here" -B "$here/build" -G Ninja "$@" >/dev/null
cmake --build "$here/build" --parallel "$(nproc)"
