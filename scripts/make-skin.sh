#!/usr/bin/env bash
# Builds tools/skingen and regenerates the skin in place:
#   skin/<id>.png (ids 130..221 without 131 and 138) for 96 DPI, the same
#   images drawn for 120, 144, 168 and 192 DPI (125 to 200 %) in
#   skin/dpi<DPI>/, skin/icon128.ico, skin/icon128.png and
#   docs/skin-contact-sheet.png. Every common scale is drawn: resampled from
#   the next set up it would be much softer (docs/performance.md).
# Needs (Debian): cmake, ninja-build, g++, pkg-config, libcairo2-dev, fonts-dejavu-core.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SKINGEN_BUILD_DIR:-$root/build/skingen}"

cmake -S "$root/tools/skingen" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" skingen

"$build/skingen" --dpi 120,144,168,192 --contact-sheet "$root/docs/skin-contact-sheet.png" "$root/skin"

count=$(ls "$root"/skin/[0-9]*.png | wc -l)
bytes=$(cat "$root"/skin/[0-9]*.png | wc -c)
echo "make-skin: $count images, $bytes bytes of PNG in skin/"
# The resource script's list of the sets drawn for other DPIs: each set is
# the resource type PNG<DPI>, its images under their ids.
{
    echo "// Made by scripts/make-skin.sh: the skin drawn for other DPIs, each set the"
    echo "// resource type PNG<DPI> (the 96-DPI set is \"PNG\", in quellpad.rc)."
    for set in "$root"/skin/dpi*/; do
        dpi="$(basename "$set")"
        for png in "$set"[0-9]*.png; do
            echo "$(basename "$png" .png) PNG${dpi#dpi} \"skin/$dpi/$(basename "$png")\""
        done
    done
} >"$root/res/skin_scaled.rc"
for set in "$root"/skin/dpi*/; do
    echo "make-skin: $(basename "$set"): $(ls "$set"*.png | wc -l) images, $(cat "$set"*.png | wc -c) bytes"
done
