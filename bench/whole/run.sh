#!/usr/bin/env bash
# Measures the whole program beside the floor program on a private X screen; see usage below.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: bash bench/whole/run.sh [OPTION]...
Measures the whole program (start-up, memory, idle cost, key to sound, key to screen and tune
latency) beside the floor program (bench/whole/floor.cpp), in alternating rounds on a private
Xvfb screen with openbox. Not part of ctest; the default seven rounds take about fifteen
minutes. Options may come in any order.

  --cores LIST       pin everything (X server, window manager, programs) to these CPUs
                     (taskset's list, e.g. 0,1)
  --screen WxH       the X server's screen (default 1280x1024); the board shows at its zoom
  --display N        run the private X server as display :N (default: the first free one)
  --rounds N         rounds after the warm-up (default 7)
  --keys N           key presses per run (default 8)
  --idle S           seconds of each CPU window (default 10)
  --startup-only     only the start-ups, a couple of seconds a round
  --base PATH        another build of the program, measured in the same rounds
  --env NAME=VALUE   extra environment for the program, to try a setting (repeatable)
  --verbose          print each run and each thread's share
  --keep             keep each run's folder
  -h, --help         print this and exit

Environment: TIKKO=path measures another build than build/tikko; BENCH_DAMAGES=1 prints when
each window mapped and what the X server drew. Everything written goes to one private folder
under $TMPDIR (or /tmp), removed at the end.

Builds build/tikko, the floor and the benchmark's preload first if they are missing. Needs
xvfb, xauth, openbox, xdotool, imagemagick, x11-utils, python3-numpy, python3-xlib
(scripts/setup.sh installs them).
EOF
}

here=$(cd "$(dirname "$0")/../.." && pwd)
tikko=${TIKKO:-$here/build/tikko}
floor=$here/build/bench/whole/tikko_floor
unbuffered=$here/build/bench/whole/tikko_unbuffered_out.so
pin=()
screen=1280x1024
server=(-a)
pass=()
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --cores | --screen | --display)
      [ $# -ge 2 ] || { echo "run.sh: $1 needs a value (see --help)" >&2; exit 2; }
      case $1 in
        --cores) pin=(taskset -c "$2") ;;
        --screen) screen=$2 ;;
        --display) server=(-n "${2#:}") ;;
      esac
      shift 2 ;;
    *) pass+=("$1"); shift ;;
  esac
done
if ! [[ $screen =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "run.sh: --screen takes WxH, like 1920x1080" >&2
  exit 2
fi

if [ ! -x "$tikko" ] || [ ! -x "$floor" ] || [ ! -f "$unbuffered" ]; then
  cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
  cmake --build "$here/build" --target tikko tikko_floor tikko_unbuffered_out -j4
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tikko-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
timeout 3000 "${pin[@]}" xvfb-run "${server[@]}" -s "-screen 0 ${screen}x24" /usr/bin/python3 \
  "$here/bench/whole/whole.py" --tikko "$tikko" --floor "$floor" --unbuffered "$unbuffered" \
  --assets "$here/assets" "${pass[@]}"
