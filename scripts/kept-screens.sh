#!/usr/bin/env bash
# The screenshots kept under docs/screens, each made by a run named in
# docs/screens/sources.txt:
#
#   scripts/kept-screens.sh check SIM           the demo's screenshots, made now by the
#                                               scenario runner SIM, against the kept ones
#   scripts/kept-screens.sh check-run RUN DIR   a Wine run's (RUN: wine-run, wine-run-xp)
#                                               against the kept ones, from its output DIR
#   scripts/kept-screens.sh regenerate SIM [WIN_BUILD]
#                                               copies them in again: the demo's, and each
#                                               Wine run's from WIN_BUILD/RUN (default
#                                               build-win-x86_64) where that run has left them
#
# check and check-run exit 1 when a kept screenshot differs from its run's,
# pixel for pixel, and say which; 77 without ImageMagick's compare.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
screens="$root/docs/screens"
sources="$screens/sources.txt"

usage() { sed -n '2,16p' "$0" >&2; exit 2; }
[ $# -ge 2 ] || usage

# KEPT MAKER NAME, one line a screenshot.
entries() { grep -v '^#' "$sources" | awk 'NF == 3'; }

run_demo() {  # SIM OUT_DIR
    "$1" --out "$2" "$root/scenarios/demo.qps" >"$2/demo.log" 2>&1 ||
        { echo "kept-screens: the demo failed; the end of its output:" >&2; tail -n 20 "$2/demo.log" >&2; exit 1; }
}

differing=0
compare_with() {  # MAKER DIR
    local kept maker name pixels
    while read -r kept maker name; do
        [ "$maker" = "$1" ] || continue
        if [ ! -f "$2/$name" ]; then
            echo "kept-screens: $1 made no $name (kept as docs/screens/$kept)"
            differing=$((differing + 1))
            continue
        fi
        pixels="$(compare -metric AE "$screens/$kept" "$2/$name" null: 2>&1 || true)"
        if [ "$pixels" = 0 ]; then
            echo "kept-screens: docs/screens/$kept is $1's $name"
        else
            echo "kept-screens: docs/screens/$kept differs from $1's $name ($pixels pixels); 'make screens' makes it anew"
            differing=$((differing + 1))
        fi
    done < <(entries)
}

case "$1" in
  check|check-run)
    command -v compare >/dev/null 2>&1 || { echo "kept-screens: skipped: no ImageMagick compare"; exit 77; }
    if [ "$1" = check ]; then
        tmp="$(mktemp -d)"
        trap 'rm -rf "$tmp"' EXIT
        run_demo "$2" "$tmp"
        compare_with demo "$tmp"
    else
        [ $# -eq 3 ] || usage
        compare_with "$2" "$3"
    fi
    [ $differing -eq 0 ]
    ;;
  regenerate)
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' EXIT
    run_demo "$2" "$tmp"
    win_build="${3:-$root/build-win-x86_64}"
    while read -r kept maker name; do
        from="$tmp/$name"
        [ "$maker" = demo ] || from="$win_build/$maker/$name"
        if [ -f "$from" ]; then
            cp "$from" "$screens/$kept"
        else
            echo "kept-screens: left docs/screens/$kept as it is: no $from (run 'make test-wine' first)"
        fi
    done < <(entries)
    git -C "$root" status --short -- docs/screens
    ;;
  *) usage ;;
esac
