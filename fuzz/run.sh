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

# Seeds: the bundled assets, a few small files of Debian packages, and sound files in the
# formats libsndfile reads, made by sox.
seed() {
  local s=$1 dir="$build/corpus/$1"
  mkdir -p "$dir"
  case $s in
    wav)
      cp "$here"/assets/{a,hi,ding}.WAV "$dir"/
      if command -v sox >/dev/null; then
        for f in "-b 8 -e unsigned" "-b 16 -e signed" "-b 24 -e signed" "-b 32 -e float" "-e u-law" "-e a-law" "-e ima-adpcm" "-e ms-adpcm"; do
          # shellcheck disable=SC2086
          sox -n -r 8000 -c 1 $f "$dir/tone-${f//[ -]/}.wav" synth 0.02 sine 440 2>/dev/null || true
        done
        sox -n -r 11025 -c 2 "$dir/stereo.aiff" synth 0.02 sine 440 2>/dev/null || true
        sox -n -r 44100 -c 1 "$dir/tone.flac" synth 0.02 sine 440 2>/dev/null || true
        sox -n -r 22050 -c 1 "$dir/tone.au" synth 0.02 sine 440 2>/dev/null || true
      fi ;;
    midi) cp "$here"/assets/music*.mid "$dir"/ ;;
    icon)
      cp "$here"/assets/*.ICO "$here"/assets/*.cur "$here"/assets/stored/*.cur "$here"/assets/stored/*.ico "$dir"/
      for f in /usr/share/clang/scan-view-14/share/bugcatcher.ico /usr/share/doc/fp-compiler/*/wince/SysInfo/sysinfo.ico; do
        [ -f "$f" ] && cp "$f" "$dir"/
      done ;;
    bmp)
      cp "$here"/assets/tri{blue,red}.bmp "$here"/assets/stored/*.bmp "$dir"/
      for f in /usr/share/doc/fp-compiler/*/palmos/*.bmp; do [ -f "$f" ] && cp "$f" "$dir"/; done ;;
    readme) cp "$here"/assets/inst.hin "$dir"/ ;;
  esac
}

pids=()
for s in "${sessions[@]}"; do
  seed "$s"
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
