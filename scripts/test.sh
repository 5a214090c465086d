#!/usr/bin/env bash
# Sets Tikko up with its test tools, builds it and runs the whole test suite in five stages:
#   1. every test (unit, reliability, end-to-end under Xvfb, the launcher and install rules) on
#      the normal build, build/;
#   2. every test again under AddressSanitizer, UndefinedBehaviorSanitizer and leak checking,
#      build-asan/ (the leaks of system libraries that are allowed: tests/reliability/lsan.supp);
#   3. a short fuzz run of every file reader, build-fuzz/ (clang), and the kept crashing inputs;
#   4. the Windows checks: src/ compiles for Windows, the key lock's hook runs under Wine;
#   5. the Debian package built, checked with lintian, installed on this system and started
#      from an empty home (tests/package/check-package.sh, build-package/).
# Extra arguments go to both ctest runs, e.g. scripts/test.sh -L e2e
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

"$here/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d /tmp/tikko-runtime.XXXXXX)
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
# Without a session bus, the D-Bus library that Qt loads starts one itself by forking
# (autolaunch) from a thread of its own; under AddressSanitizer that child can stop forever on
# the allocator's lock, which another thread held at the fork, and the program with it. Our
# tests need no bus: name one that is not there, so a connection fails at once.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=$XDG_RUNTIME_DIR/no-session-bus}"
jobs=$(nproc)

echo "== tests"
(cd "$here/build" && ctest --output-on-failure --parallel "$jobs" "$@")

echo "== tests under the sanitizers"
cmake -S "$here" -B "$here/build-asan" -G Ninja -DTIKKO_SANITIZE=ON -DTIKKO_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-asan" --parallel "$jobs" >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$here/tests/reliability/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The end-to-end scenarios listen to a real-time sound card: under the sanitizers' slowdown they
# get two at a time (each counts as two processors), so a crowded machine cannot starve the
# program's audio.
(cd "$here/build-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 1500 -LE e2e "$@")
(cd "$here/build-asan" && ctest --output-on-failure --parallel 4 --timeout 1500 -L e2e "$@")

echo "== fuzzing"
"$here/fuzz/run.sh" --regressions
# About a minute in all: each of the five sessions for twelve seconds.
"$here/fuzz/run.sh" 12

"$here/scripts/check-windows.sh"

echo "== the Debian package"
"$here/tests/package/check-package.sh" "$jobs"
