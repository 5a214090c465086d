#!/bin/sh
# Runs a program on the current X display under a window manager: starts it (the first
# argument, a command line), waits until it manages the screen, runs the program (the rest),
# and stops it again. The window manager gets a home folder of its own, where it writes its
# first start's settings.
set -eu
wm_command=$1
shift
wm_home=$(mktemp -d)
# shellcheck disable=SC2086  # the command line is split into its words on purpose
HOME=$wm_home $wm_command >/dev/null 2>&1 &
wm=$!
# A window manager asked to end may take its time or hang (fluxbox has been seen to stay on
# forever after a SIGTERM): it gets five seconds, then SIGKILL, so the run never waits on it.
stop_wm() {
  kill "$wm" 2>/dev/null || true
  (sleep 5; kill -9 "$wm") >/dev/null 2>&1 &
  killer=$!
  wait "$wm" 2>/dev/null || true
  kill "$killer" 2>/dev/null || true
  rm -rf "$wm_home" || true
}
trap stop_wm EXIT
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 400 ]; then
    echo "$wm_command did not start" >&2
    exit 1
  fi
  sleep 0.05
done
"$@"
