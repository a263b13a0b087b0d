#!/usr/bin/env bash
# The world the portable scenarios play in under Wine, as a test fixture:
#
#   scripts/wine-world.sh setup DIR     # a 1024 x 600 Xvfb (with 800 x 480 and 800 x 600) and a 64-bit prefix in DIR, left running
#   scripts/wine-world.sh cleanup DIR   # both ended, DIR removed
#
# setup writes DIR/env, which scripts/wine-scenario.sh sources. Exits 0 when
# done, 1 when the X server or the prefix could not be made, 77 when this
# machine has no wine64, Xvfb or xrandr (the scenarios then skip too).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
log_as wine-world
what=${1:-}
dir=${2:-}
[ -n "$dir" ] && { [ "$what" = setup ] || [ "$what" = cleanup ]; } || {
    echo "usage: wine-world.sh setup|cleanup DIR" >&2
    exit 2
}

if [ "$what" = cleanup ]; then
    if [ -f "$dir/env" ]; then
        source "$dir/env"
        timeout 20 "$wineserver" -k >/dev/null 2>&1
        timeout 20 "$wineserver" -w >/dev/null 2>&1
        [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
    fi
    rm -rf "$dir"
    note "ended"
    exit 0
fi

need_wine
need_tools Xvfb xrandr
stop_if_missing
rm -rf "$dir"
mkdir -p "$dir"
tmp="$(cd "$dir" && pwd)"
# Left running for the scenarios: no clean-up on exit but on failure.
trap '[ $? -ne 0 ] && { [ -n "$x_server_pid" ] && kill "$x_server_pid"; WINEPREFIX="$tmp/prefix" "$wineserver" -k; } 2>/dev/null' EXIT
x_server_pid=""
start_xvfb -noreset
add_notebook_modes
make_prefix
# One Wine server for every scenario of the run, so each starts quickly.
WINEPREFIX="$tmp/prefix" setsid "$wineserver" -p >/dev/null 2>&1 </dev/null
{
    printf 'export DISPLAY=%q WINEPREFIX=%q WINEARCH=win64 WINEDEBUG=-all\n' "$DISPLAY" "$WINEPREFIX"
    printf 'export WINEDLLOVERRIDES=%q XDG_CONFIG_HOME=%q\n' "$WINEDLLOVERRIDES" "$XDG_CONFIG_HOME"
    printf 'x_pid=%q\n' "$x_server_pid"
} >"$tmp/env"
note "X display $DISPLAY, prefix $WINEPREFIX"
