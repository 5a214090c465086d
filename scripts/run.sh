#!/usr/bin/env bash
# Sets Tikko up, builds it and runs it from a per-user program directory seeded with the
# bundled assets. A recording already made there is never overwritten.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"

# The desktop's mixer program, which the board's volume button starts (the tests use a
# stand-in of their own, so only running needs it).
"$here/scripts/install-packages.sh" pavucontrol

progdir="${XDG_DATA_HOME:-$HOME/.local/share}/tikko"
mkdir -p "$progdir"
for f in "$here"/assets/*.*; do
  name=$(basename "$f")
  if [ "$name" = voice.wav ] && [ -e "$progdir/$name" ]; then continue; fi
  [ "$name" = README.md ] && continue  # the assets' own notes, not a program file
  cp -f "$f" "$progdir/$name"
done
cd "$progdir"
exec "$here/build/tikko" "$@"
