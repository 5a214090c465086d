#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/, seeds their corpora and runs them.
#   fuzz/run.sh [SECONDS] [SESSION...]   each session SECONDS long (default 60), all at once
#   fuzz/run.sh --regressions            only replays the kept crashing inputs (quick)
# Sessions: wav midi icon bmp readme. Findings land in build-fuzz/findings/<session>/;
# a crashing input worth keeping goes to fuzz/regressions/<session>/ with its fix.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
all=(wav midi icon bmp readme)

declare -A program=([wav]=fuzz_wav [midi]=fuzz_midi [icon]=fuzz_picture [bmp]=fuzz_picture [readme]=fuzz_readme)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTIKKO_FUZZ=ON -DTIKKO_BUILD_TESTS=OFF -DTIKKO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzz_wav fuzz_midi fuzz_picture fuzz_readme >/dev/null

export QT_QPA_PLATFORM=offscreen
# Leaks inside the system's libraries are theirs, not ours (see the file for each one).
export LSAN_OPTIONS="suppressions=$here/tests/reliability/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ "${1:-}" = "--regressions" ]; then
  for s in "${all[@]}"; do
    inputs=("$here/fuzz/regressions/$s"/*)
    [ -e "${inputs[0]}" ] || continue
    "$build/fuzz/${program[$s]}" -runs=0 "${inputs[@]}" >/dev/null 2>"$build/regressions-$s.log" ||
      { cat "$build/regressions-$s.log"; echo "fuzz regression failed: $s"; exit 1; }
  done
  echo "fuzz regressions: all kept inputs pass"
  exit 0
fi

seconds=${1:-60}
shift || true
sessions=("$@")
((${#sessions[@]})) || sessions=("${all[@]}")

# Seeds: the bundled assets, and the small files of fuzz/seeds/ (the variants of each format
# that the assets lack; fuzz/make-seeds.py remakes them).
seed() {
  local s=$1 dir="$build/corpus/$1"
  mkdir -p "$dir"
  case $s in
    wav) cp "$here"/assets/{a,hi,ding}.WAV "$here"/fuzz/seeds/wav/* "$dir"/ ;;
    midi) cp "$here"/assets/music*.mid "$dir"/ ;;
    icon)
      cp "$here"/assets/*.ICO "$here"/assets/*.cur "$here"/assets/stored/*.cur "$here"/assets/stored/*.ico \
        "$here"/fuzz/seeds/icon/* "$dir"/ ;;
    bmp) cp "$here"/assets/tri{blue,red}.bmp "$here"/assets/stored/*.bmp "$here"/fuzz/seeds/bmp/* "$dir"/ ;;
    readme) cp "$here"/assets/inst.hin "$dir"/ ;;
  esac
}

# Every corpus is ready before the first fuzzer starts, so a failed copy leaves none running.
for s in "${sessions[@]}"; do seed "$s"; done
pids=()
for s in "${sessions[@]}"; do
  mkdir -p "$build/findings/$s"
  regressions=()
  [ -d "$here/fuzz/regressions/$s" ] && regressions=("$here/fuzz/regressions/$s")
  (cd "$build/findings/$s" &&
    exec "$build/fuzz/${program[$s]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$s/" \
      "$build/corpus/$s" "${regressions[@]}" >"$build/findings/$s/log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  s=${sessions[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$s/log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz $s: $result, $runs executions in ${seconds}s (log: build-fuzz/findings/$s/log)"
  [ $result = ok ] || tail -40 "$build/findings/$s/log"
done
exit $status
