#!/usr/bin/env bash
# The real 64-bit program's figures under 64-bit Wine on a virtual X display,
# each beside the same figure of a trivial Win32 program (a plain window of
# the panel's size, `wine-probe trivial`) in the same prefix and run:
#
#   scripts/bench-wine.sh [EXE_DIR] [ROUNDS]
#
# EXE_DIR (default build-win-x86_64) holds quellpad.exe, quellpadctl.exe and
# the test-only wine-test/wine-probe.exe; ROUNDS (default 5) starts of each, the median
# printed. Not part of `make test`: figures on a shared machine swing.
#
# - start: from CreateProcess until the program's window exists, and until
#   the program first waits for input (WaitForInputIdle: its initialisation
#   done), timed inside Wine by wine-probe, so Wine's own launcher is not
#   counted for either;
# - show: from posting the toggle (UM_PANEL_CONTROL 0; WM_APP for the trivial
#   program) until the window is visible, until the first painted frame is
#   on the screen (its layered alpha first above 0; the trivial window is
#   painted when it is shown) and until the fade has ended (alpha 255);
# - memory: the process's resident set (VmRSS), hidden after the start and
#   shown after the fade;
# - the panel twice: without companions, and with those this build made
#   running (the display service registered, the power manager and the
#   colour engine, or their stand-ins);
# - the executables' sizes.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
exe_dir="$(cd "${1:-$root/build-win-x86_64}" && pwd)" || exit 1
rounds="${2:-5}"
log_as bench-wine

need_wine
need_tools Xvfb
need_files "$exe_dir" quellpad.exe quellpadctl.exe wine-test/wine-probe.exe
stop_if_missing

make_tmp quellpad-bench-wine
start_xvfb
make_prefix winemenubuilder.exe=d

w() { WINE_TIMEOUT=120 run_wine "$@" | tr -d '\r'; }
# Through a file: a program the probe starts keeps its output open while it runs.
probe() {
    WINE_TIMEOUT=120 run_wine "$exe_dir/wine-test/wine-probe.exe" "$@" >"$tmp/probe.out"
    tr -d '\r' <"$tmp/probe.out"
}

# The Linux process of a program of this prefix, by its file name.
unix_pid() {
    local pid
    for pid in $(pgrep -f "$1" 2>/dev/null); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
        tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q -- "$2" || continue
        echo "$pid"
        return
    done
}
rss_mb() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status" 2>/dev/null; }
gone() { [ -z "$(unix_pid "$1" "$2")" ]; }

# One round: "window idle hidden-rss visible first-frame opaque shown-rss".
panel_round() {
    local start shown pid hidden_rss shown_rss
    start="$(probe start CQuellpad Quellpad "$exe_dir/quellpad.exe")"
    pid="$(unix_pid quellpad.exe quellpad.exe)"
    sleep 1
    hidden_rss="$(rss_mb "$pid")"
    shown="$(probe show CQuellpad Quellpad 0x049A 0)"
    sleep 0.5
    shown_rss="$(rss_mb "$pid")"
    w "$exe_dir/quellpadctl.exe" quit >/dev/null
    wait_until 30 gone quellpad.exe quellpad.exe
    echo "$start $hidden_rss $shown $shown_rss"
}
trivial_round() {
    local start shown pid hidden_rss shown_rss
    start="$(probe start QuellpadTrivial Trivial "$exe_dir/wine-test/wine-probe.exe" trivial)"
    pid="$(unix_pid wine-probe.exe trivial)"
    sleep 1
    hidden_rss="$(rss_mb "$pid")"
    shown="$(probe show QuellpadTrivial Trivial 0x8000 0)"
    sleep 0.5
    shown_rss="$(rss_mb "$pid")"
    probe post QuellpadTrivial Trivial 0x0010 0 >/dev/null
    wait_until 30 gone wine-probe.exe trivial
    echo "$start $hidden_rss $shown $shown_rss"
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
column() { awk -v c="$1" '{print $c}' "$2" | median; }

measure() {  # NAME ROUND-FUNCTION: rounds into $tmp/NAME
    local i
    "$2" >/dev/null  # the first start in a prefix pays Wine's own first-use costs
    : >"$tmp/$1"
    for ((i = 0; i < rounds; i++)); do "$2" >>"$tmp/$1"; done
}

echo "bench-wine: $("$wine" --version), Xvfb 1024x600, $rounds rounds, medians; load average $(cut -d' ' -f1-3 /proc/loadavg)"
measure trivial trivial_round
measure alone panel_round

# The companions this build made, else the stand-ins of the power manager
# and the colour engine.
companions=()
if [ -f "$exe_dir/quellpad-display-service.dll" ]; then
    w regsvr32 /s "$exe_dir/quellpad-display-service.dll" && companions+=(display-service)
fi
for pair in "quellpad-power.exe ohmberry-stub.exe" "quellpad-color.exe tintaro-stub.exe"; do
    for program in $pair; do
        if [ -f "$exe_dir/$program" ]; then
            background_limit=900 start_background "$tmp/${program%.exe}.status" "$exe_dir/$program"
            companions+=("${program%.exe}")
            break
        fi
    done
done
sleep 3
measure companions panel_round

figure() {  # LABEL COLUMN UNIT
    local trivial alone with
    trivial="$(column "$2" "$tmp/trivial")"
    alone="$(column "$2" "$tmp/alone")"
    with="$(column "$2" "$tmp/companions")"
    awk -v l="$1" -v t="$trivial" -v a="$alone" -v c="$with" -v u="$3" 'BEGIN {
        r1 = (t > 0) ? sprintf("%.1fx", a / t) : "-"; r2 = (t > 0) ? sprintf("%.1fx", c / t) : "-"
        printf "%-34s %9s %-2s %9s %-2s %6s %9s %-2s %6s\n", l, t, u, a, u, r1, c, u, r2 }'
}
echo
echo "companions running in the last column: ${companions[*]:-none}"
printf '%-34s %12s %19s %19s\n' "" "trivial" "quellpad alone" "with companions"
figure "start until the window exists" 1 ms
figure "start until it waits for input" 2 ms
figure "toggle until visible" 4 ms
figure "toggle until first painted frame" 5 ms
figure "toggle until the fade has ended" 6 ms
figure "resident memory, hidden" 3 MB
figure "resident memory, shown" 7 MB
echo
echo "executables:"
for file in "$exe_dir"/quellpad*.exe "$exe_dir"/quellpad*.dll; do
    [ -f "$file" ] && printf '  %-32s %9d bytes\n' "$(basename "$file")" "$(stat -c %s "$file")"
done
