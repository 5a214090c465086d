#!/usr/bin/env bash
# Installs the Debian packages Tikko needs to build and run, and builds it into build/.
# Quick when everything is already there. The test tools come with scripts/test.sh.
#   scripts/setup.sh [--program] [extra cmake args...]
#   --program  builds only the program and its launcher, build/launcher/tikko (scripts/run.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
targets=()
if [ "${1:-}" = "--program" ]; then
  targets=(--target tikko)
  shift
fi

packages=(
  # build
  cmake g++ ninja-build pkg-config qt6-base-dev libsdl2-dev libsndfile1-dev libfluidsynth-dev
  libxcb1-dev libfontconfig-dev
  # run: the General MIDI SoundFont, the fonts the windows name
  timgm6mb-soundfont fonts-liberation2
)

"$here/scripts/install-packages.sh" "${packages[@]}"

cmake -S "$here" -B "$here/build" -G Ninja "$@" >/dev/null
cmake --build "$here/build" --parallel "$(nproc)" "${targets[@]}"
