#!/usr/bin/env bash
# Measures the whole program (start-up, memory, idle cost, key-to-sound and key-to-screen
# latency) on a private Xvfb screen. Not part of ctest; takes about three minutes.
#   bash bench/whole/run.sh [--screen WxH] [--runs N] [--keys N] [--idle S] [--verbose] [--env NAME=VALUE]
# --screen (first, default 1280x1024) is the X server's screen, the board shown at its zoom.
# Builds build/tikko first if it is missing. Needs: xvfb, xauth, openbox, xdotool,
# imagemagick, x11-utils, python3-numpy, python3-xlib (scripts/setup.sh installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tikko=${TIKKO:-$here/build/tikko}
if [ ! -x "$tikko" ]; then
  cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
  cmake --build "$here/build" --target tikko -j4
fi
screen=1280x1024
if [ "${1:-}" = "--screen" ]; then screen=$2; shift 2; fi
exec timeout 900 xvfb-run -a -s "-screen 0 ${screen}x24" /usr/bin/python3 "$here/bench/whole/whole.py" \
  --tikko "$tikko" --assets "$here/assets" "$@"
