#!/usr/bin/env bash
# Sets Tikko up, builds it and runs it from a per-user program directory seeded with the
# bundled assets. A recording already made there is never overwritten.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"

progdir="${XDG_DATA_HOME:-$HOME/.local/share}/tikko"
mkdir -p "$progdir"
for f in "$here"/assets/*.*; do
  name=$(basename "$f")
  if [ "$name" = voice.wav ] && [ -e "$progdir/$name" ]; then continue; fi
  cp -f "$f" "$progdir/$name"
done
cd "$progdir"
exec "$here/build/tikko" "$@"
