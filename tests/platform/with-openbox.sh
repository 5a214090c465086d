#!/bin/sh
# Runs a program on the current X display under the openbox window manager: starts it, waits
# until it manages the screen, runs the program, and stops it again.
set -eu
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 400 ]; then
    echo "openbox did not start" >&2
    exit 1
  fi
  sleep 0.05
done
"$@"
