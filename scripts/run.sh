#!/usr/bin/env bash
# Sets Tikko up, builds the program and runs it through its launcher on the build tree, as
# the installed `tikko` runs: in the per-user program directory, ~/.local/share/tikko, where
# only the files that are missing are copied from assets/, so that a recording, or a sound
# a parent replaced, is never overwritten. Arguments go to the launcher (tikko --help).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" --program

# The desktop's mixer program, which the board's volume button starts (the tests use a
# stand-in of their own, so only running needs it).
"$here/scripts/install-packages.sh" pavucontrol

exec "$here/build/launcher/tikko" "$@"
