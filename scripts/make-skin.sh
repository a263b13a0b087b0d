#!/usr/bin/env bash
# Builds tools/skingen and regenerates the skin in place:
#   skin/<id>.png (ids 130..221 without 131 and 138), skin/icon128.ico,
#   skin/icon128.png and docs/skin-contact-sheet.png.
# Needs (Debian): cmake, ninja-build, g++, pkg-config, libcairo2-dev, fonts-dejavu-core.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SKINGEN_BUILD_DIR:-$root/build/skingen}"

cmake -S "$root/tools/skingen" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" skingen

"$build/skingen" --contact-sheet "$root/docs/skin-contact-sheet.png" "$root/skin"

count=$(ls "$root"/skin/[0-9]*.png | wc -l)
bytes=$(cat "$root"/skin/[0-9]*.png | wc -c)
echo "make-skin: $count images, $bytes bytes of PNG in skin/"
