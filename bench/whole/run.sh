#!/usr/bin/env bash
# Measures the whole program (start-up, memory, idle cost, key-to-sound, key-to-screen and
# tune latency) beside the floor program (bench/whole/floor.cpp), in alternating rounds on a
# private Xvfb screen. Not part of ctest; takes about eight minutes.
#   bash bench/whole/run.sh [--cores 0,1] [--screen WxH] [--rounds N] [--keys N] [--idle S] [--verbose]
#                           [--base path/to/other/tikko] [--env NAME=VALUE]
# --cores pins everything (X server, window manager, programs) to those CPUs with taskset.
# --screen (default 1280x1024) is the X server's screen, the board shown at its zoom.
# Builds build/tikko and the floor first if they are missing. Needs: xvfb, xauth, openbox,
# xdotool, imagemagick, x11-utils, python3-numpy, python3-xlib (scripts/setup.sh installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tikko=${TIKKO:-$here/build/tikko}
floor=$here/build/bench/whole/tikko_floor
pin=()
if [ "${1:-}" = "--cores" ]; then
  pin=(taskset -c "$2")
  shift 2
fi
screen=1280x1024
if [ "${1:-}" = "--screen" ]; then screen=$2; shift 2; fi
if [ ! -x "$tikko" ] || [ ! -x "$floor" ]; then
  cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
  cmake --build "$here/build" --target tikko tikko_floor -j4
fi
exec timeout 3000 "${pin[@]}" xvfb-run -a -s "-screen 0 ${screen}x24" /usr/bin/python3 "$here/bench/whole/whole.py" \
  --tikko "$tikko" --floor "$floor" --assets "$here/assets" "$@"
