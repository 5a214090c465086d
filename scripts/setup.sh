#!/usr/bin/env bash
# Installs the Debian packages Tikko needs to build, run and test, and builds it into build/.
# Quick when everything is already there.
#   scripts/setup.sh [--program] [extra cmake args...]
#   --program  only what building and running need, and only the program and its launcher,
#              build/launcher/tikko (scripts/run.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program_only=no
if [ "${1:-}" = "--program" ]; then
  program_only=yes
  shift
fi

packages=(
  # build
  cmake g++ ninja-build pkg-config qt6-base-dev libsdl2-dev libsndfile1-dev libfluidsynth-dev
  libxcb1-dev libfontconfig-dev
  # build: the Wayland key lock (the protocol's generated client code, Qt's native handles)
  libwayland-dev libwayland-bin wayland-protocols qt6-base-private-dev
  # run: the General MIDI SoundFont, the fonts the windows name, Qt's Wayland plugin
  timgm6mb-soundfont fonts-liberation2 qt6-wayland
)
test_packages=(
  # benchmarks
  libbenchmark-dev
  # tests: a real X server, a window manager, input and screenshots
  xvfb xauth xdotool openbox imagemagick x11-utils python3 python3-numpy
  # tests: a screen that changes mode and gains a monitor (Xorg's dummy driver, xrandr)
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  # tests: the desktops families use, with their panels, a private session bus for them, a
  # pager's requests and a foreign window (the desktop matrix scenario)
  tint2 xfwm4 xfce4-panel icewm fluxbox metacity mutter kwin-x11 dbus-daemon wmctrl
  # tests: Wayland compositors (sway with key bindings and its Xwayland, weston, KWin, GNOME's
  # mutter above, on a private session bus driven through D-Bus), and keys sent to them
  sway wtype xwayland weston kwin-wayland python3-dbus
  # reliability: fuzzing with clang's libFuzzer, and the read-only test's private mounts
  clang libclang-rt-14-dev util-linux
  # whole-program benchmark (bench/whole): X events, damage and XTEST from Python
  python3-xlib
  # the desktop's files, checked by the desktop's own validators (tests/package)
  desktop-file-utils appstream man-db
  # the English speech heard by a recogniser (tests/assets: listen_english)
  python3-pocketsphinx pocketsphinx-en-us sox
)

if [ "$program_only" = yes ]; then
  "$here/scripts/install-packages.sh" "${packages[@]}"
  cmake -S "$here" -B "$here/build" -G Ninja "$@" >/dev/null
  cmake --build "$here/build" --parallel "$(nproc)" --target tikko
else
  "$here/scripts/install-packages.sh" "${packages[@]}" "${test_packages[@]}"
  cmake -S "$here" -B "$here/build" -G Ninja "$@" >/dev/null
  cmake --build "$here/build" --parallel "$(nproc)"
fi
