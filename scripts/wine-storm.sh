#!/usr/bin/env bash
# A storm of random messages, under 64-bit Wine, to the real x86_64 panel and
# to every window the companions own (the power manager and its on-screen
# display, the colour engine, the hot-key service), with toggles of the panel
# in between (tools/win/message_storm.cpp); then checks that nothing broke:
#
#   scripts/wine-storm.sh [EXE_DIR] [SEED] [COUNT]
#
# EXE_DIR holds quellpad.exe, quellpadctl.exe, the companions and the
# test-only wine-test/message-storm.exe and wine-test/powrprof.dll (default
# build-win-x86_64); SEED (default 1) and COUNT (default 2000) are the
# storm's; on failure the logs and every message posted (which
# `message-storm replay FILE` posts again) go to EXE_DIR/wine-storm. The
# set-up is that of scripts/wine-run.sh: a virtual X display
# with the notebook's three modes, a fresh prefix, the display service
# registered.
#
# Checked: every program answered throughout (a sent message every 16
# posted) and still runs; the panel still shows and hides on a toggle; the
# stored values stay in range (LastDispMode 1..3, TINTARO_MODE 1..6,
# CurrentStep 1..8, each where written at all); the X screen is in one of the
# three modes; every program quits with status 0 when asked; and Wine
# reported no crash. Exits 0 when every check passed, 1 when one failed, 77
# when this machine cannot run it.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
exe_dir="$(cd "${1:-$root/build-win-x86_64}" 2>/dev/null && pwd)" || exe_dir="${1:-$root/build-win-x86_64}"
seed="${2:-1}"
count="${3:-2000}"
log_as wine-storm

need_wine
need_tools Xvfb xrandr xdotool xwininfo
need_files "$exe_dir" quellpad.exe quellpadctl.exe quellpad-power.exe quellpad-color.exe quellpad-hotkey.exe \
    quellpad-display-service.dll wine-test/message-storm.exe wine-test/powrprof.dll
stop_if_missing

make_tmp quellpad-storm
# On failure the logs and the storm's messages (one line each) go there.
keep_logs_in "$exe_dir/wine-storm"
failure_logs="*.log *.txt"
start_xvfb -noreset
add_notebook_modes
make_prefix
note "Wine prefix made"
use_test_powrprof "$exe_dir"
run_wine regsvr32 /s "$exe_dir/quellpad-display-service.dll" >/dev/null 2>&1 ||
    fail "regsvr32 could not register the display service"

# ---- the programs -----------------------------------------------------------------

# Each for as long as the storm may take.
background_limit=$((600 + count / 10))
start_background "$tmp/power.status" "$exe_dir/quellpad-power.exe" --log "$tmp/power-commands.log"
start_background "$tmp/color.status" "$exe_dir/quellpad-color.exe" --log "$tmp/color-commands.log"
start_background "$tmp/hotkey.status" "$exe_dir/quellpad-hotkey.exe"
background_log=quellpad.log start_background "$tmp/panel.status" "$exe_dir/quellpad.exe"
programs="power color hotkey panel"
all_windows() {
    [ "$(window_count OhmBerry)" -ge 1 ] && [ "$(window_count VAVAVA2)" -ge 1 ] && [ "$(window_count TINTARO)" -ge 1 ] &&
        [ "$(window_count QuellpadHotkey)" -ge 1 ] && panel_exists
}
if wait_until 90 all_windows; then
    pass "the panel, the power manager and its display, the colour engine and the hot-key service started"
else
    fail "not every program made its window (power manager $(window_count OhmBerry), display $(window_count VAVAVA2)," \
         "colour engine $(window_count TINTARO), hot-key service $(window_count QuellpadHotkey), panel $(panel_count))"
    exit 1
fi
panel="$(panel_window)"

# ---- the storm ----------------------------------------------------------------------

storm_started=$SECONDS
WINE_TIMEOUT=$((300 + count / 10)) run_wine "$exe_dir/wine-test/message-storm.exe" "$seed" "$count" \
    --log "$(run_wine winepath -w "$tmp/storm-messages.txt" | tr -d '\r')" | tr -d '\r' >"$tmp/storm.log"
status=${PIPESTATUS[0]}
storm_seconds=$((SECONDS - storm_started))
figure() { awk -v name="$1" '$1 == name {print $2; exit}' "$tmp/storm.log"; }
refusals="$(awk '$1 == "refused" {printf "%s%s x error %s", (n++ ? ", " : ""), $3, $2}' "$tmp/storm.log")"
targets="$(awk '$1 == "target" {printf "%s%s", (n++ ? " " : ""), $2}' "$tmp/storm.log")"
if [ "$status" -eq 0 ]; then
    pass "seed $seed: $(figure posted) messages posted to $targets in $storm_seconds s, $(figure toggles) toggles," \
         "$(figure left-out) left out (ending by design), refused: ${refusals:-none}"
else
    fail "the storm (seed $seed, $count messages) exited $status:"
    sed 's/^/        /' "$tmp/storm.log" | grep -v '^        target' | head -n 30
fi

# ---- after it -----------------------------------------------------------------------

for program in $programs; do
    if ended "$tmp/$program.status"; then fail "$program ended during the storm, status $(cat "$tmp/$program.status")"; fi
done

# The storm may have left the panel either way; a toggle turns it over, and
# another turns it back.
before="$(map_state "$panel")"
other() { [ "$(map_state "$panel")" != "$before" ] && [ -n "$(map_state "$panel")" ]; }
back() { [ "$(map_state "$panel")" = "$before" ]; }
if ctl toggle && wait_until 10 other && ctl toggle && wait_until 10 back; then
    pass "the panel still toggles (from $before and back)"
else
    fail "the panel no longer toggles: $before, then $(map_state "$panel")"
fi

in_range() {  # KEY NAME LOW HIGH: absent, or a number LOW..HIGH
    local value
    value="$(reg_value "$1" "$2")"
    [ -z "$value" ] && { pass "$2 not stored"; return; }
    if [ $((value)) -ge "$3" ] && [ $((value)) -le "$4" ]; then
        pass "$2 is $((value)), in $3..$4"
    else
        fail "$2 is '$value', outside $3..$4"
    fi
}
in_range 'HKCU\Software\Brivanta' LastDispMode 1 3
in_range 'HKCU\Software\ZEL0100' TINTARO_MODE 1 6
in_range 'HKCU\Software\TORQUA' CurrentStep 1 8
case "$(current_size)" in
    800x480 | 800x600 | 1024x600) pass "the X screen is $(current_size), one of the three modes" ;;
    *) fail "the X screen is $(current_size)" ;;
esac

# Each program quits when asked, with status 0.
quit_check() {  # NAME STATUS_FILE COMMAND...
    local name=$1 file=$2
    shift 2
    run_wine "$@" >/dev/null 2>&1
    if wait_until 30 ended "$file" && [ "$(cat "$file")" = 0 ]; then
        pass "$name quits with status 0"
    else
        fail "$name on quit: status '$(cat "$file" 2>/dev/null)'"
    fi
}
quit_check "the panel" "$tmp/panel.status" "$exe_dir/quellpadctl.exe" quit
quit_check "the power manager" "$tmp/power.status" "$exe_dir/quellpad-power.exe" quit
quit_check "the colour engine" "$tmp/color.status" "$exe_dir/quellpad-color.exe" quit
quit_check "the hot-key service" "$tmp/hotkey.status" "$exe_dir/quellpad-hotkey.exe" quit

# Wine's own word on a crash goes to the programs' error output.
crashes="$(cat "$tmp"/*.log | grep -E 'Unhandled (exception|page fault)|unhandled exception|Backtrace:|starting debugger' | head -n 5)"
if [ -z "$crashes" ]; then
    pass "no crash reported by Wine"
else
    fail "Wine reported a crash:"
    printf '%s\n' "$crashes" | sed 's/^/        /'
fi

finish
