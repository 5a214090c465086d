#!/usr/bin/env bash
# Remakes every file in assets/ from its source in assets/src/: the speech, the voice packs
# and the sounds (flite, espeak-ng, sox and numpy), the tunes (a Python
# script), the pictures, icons and pointers (a small Qt program) and the instructions.
# Installs the Debian tools it needs when they are missing. The finished files are
# committed, so building and running Tikko never needs these tools.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
assets="$here/assets"

packages=(
  flite                                            # the English speech
  espeak-ng                                        # the voice packs of the other languages
  sox python3 python3-numpy                        # speech, sounds and tunes
  python3-pocketsphinx pocketsphinx-en-us          # the English speech heard by a recogniser
  cmake g++ ninja-build qt6-base-dev               # the picture generator
  fonts-comic-neue fonts-dejavu-core               # the fonts the pictures are drawn with
)
"$here/scripts/install-packages.sh" "${packages[@]}"

echo "pictures"
runtime=$(mktemp -d /tmp/tikko-assets.XXXXXX)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
if ! { cmake -S "$assets/src" -B "$here/build-assets" -G Ninja &&
       cmake --build "$here/build-assets" --parallel 4; } >"$runtime/build.log" 2>&1; then
  cat "$runtime/build.log" >&2
  exit 1
fi
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" "$here/build-assets/tikko_drawpictures" "$assets"

echo "speech and sounds"
/usr/bin/python3 "$assets/src/make_sounds.py" "$assets"
# How well a listener understands the English words; compare with the score in assets/README.md.
/usr/bin/python3 "$assets/src/listen.py" "$assets"

echo "tunes"
/usr/bin/python3 "$assets/src/make_tunes.py" "$assets"

echo "instructions"
# The program shows the file as it stands: Windows line ends, plain ASCII.
if LC_ALL=C grep -q '[^ -~]' "$assets/src/inst.txt"; then
  echo "instructions: assets/src/inst.txt holds a character that is not plain ASCII" >&2
  exit 1
fi
sed 's/$/\r/' "$assets/src/inst.txt" > "$assets/inst.hin"

echo "done: the files in assets/ are remade"
