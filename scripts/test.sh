#!/usr/bin/env bash
# Sets Tikko up, builds it and runs the whole test suite (unit, end-to-end under Xvfb).
# Extra arguments go to ctest, e.g. scripts/test.sh -L e2e
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d /tmp/tikko-runtime.XXXXXX)
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
cd "$here/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
