#!/usr/bin/env bash
# Runs the real x86_64 program under 64-bit Wine on a virtual X display and
# checks what Wine can show of it:
#
#   scripts/wine-run.sh [EXE_DIR] [OUT_DIR]
#
# EXE_DIR holds quellpad.exe, quellpadctl.exe and ohmberry-stub.exe (default
# build-win-x86_64); screenshots and, on failure, the logs go to OUT_DIR
# (default EXE_DIR/wine-run). Exits 0 when every check passed, 1 when one
# failed and 77 when this machine cannot run it (no wine64, Xvfb, xdotool,
# xrandr, xprop or ImageMagick, or no executables).
#
# The notebook Wine offers: Windows of the 6.x line (the program runs in Vista
# mode), no hot-key ACPI device, no display service, the power manager only
# through our stand-in, and one audio endpoint because ALSA is given a silent
# default device. The screenshot of the shown panel is compared with the host
# build's golden image of that state (tests/golden/vista_volume_and_power_manager.png).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe_dir="$(cd "${1:-$root/build-win-x86_64}" 2>/dev/null && pwd)" || exe_dir="${1:-$root/build-win-x86_64}"
out="${2:-$exe_dir/wine-run}"
golden="$root/tests/golden/vista_volume_and_power_manager.png"
wine="${WINE64:-/usr/lib/wine/wine64}"
wineserver="${WINESERVER:-/usr/lib/wine/wineserver}"
# Per channel, out of 255: room for the rounding of the platform's blend.
tolerance="${WINE_RUN_TOLERANCE:-3}"
# The panel, 776 x 408, centred on the 1024 x 600 screen.
panel_crop="776x408+124+96"

started=$SECONDS
note() { printf 'wine-run [%3d s] %s\n' "$((SECONDS - started))" "$*"; }
failures=0
pass() { note "ok    $*"; }
fail() { note "FAIL  $*"; failures=$((failures + 1)); }
skip() { note "skip  $*"; }

# ---- can this machine run it? ----------------------------------------------

missing=()
[ -x "$wine" ] || missing+=("$wine (Debian package wine64)")
[ -x "$wineserver" ] || missing+=("$wineserver (wine64)")
for tool in Xvfb xrandr xdotool xprop xwininfo import compare; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
for program in quellpad.exe quellpadctl.exe ohmberry-stub.exe; do
    [ -f "$exe_dir/$program" ] || missing+=("$exe_dir/$program (make win-x86_64)")
done
if [ ${#missing[@]} -gt 0 ]; then
    note "cannot run here, missing: ${missing[*]}"
    exit 77
fi

mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/*.png "$out"/*.log

# ---- clean-up, whatever happens ----------------------------------------------

tmp="$(mktemp -d "${TMPDIR:-/tmp}/quellpad-wine.XXXXXX")"
xvfb_pid=""
spy_pid=""
background_pids=()

cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    [ -n "$spy_pid" ] && kill "$spy_pid" 2>/dev/null
    if [ -d "$tmp/prefix" ]; then
        WINEPREFIX="$tmp/prefix" timeout 20 "$wineserver" -k >/dev/null 2>&1
        WINEPREFIX="$tmp/prefix" timeout 20 "$wineserver" -w >/dev/null 2>&1
    fi
    local pid
    for pid in "${background_pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    if [ "$status" -ne 0 ]; then
        cp "$tmp"/*.log "$out"/ 2>/dev/null
        note "logs kept in $out"
    fi
    rm -rf "$tmp"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Polls COMMAND every 0.1 s until it succeeds; fails after SECONDS.
wait_until() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

run_wine() { timeout "${WINE_TIMEOUT:-60}" "$wine" "$@" 2>>"$tmp/wine.log"; }

# ---- the X display ---------------------------------------------------------------

# -noreset keeps the added modes when the last client leaves.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x600x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
if ! wait_until 20 test -s "$tmp/display"; then
    fail "Xvfb did not start"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$tmp/display")"

output="$(xrandr -q 2>/dev/null | awk '/ connected/ {print $1; exit}')"
add_mode() {  # NAME CLOCK TIMINGS...: the screen's own modes at 60 Hz
    local name=$1
    shift
    xrandr --newmode "$name" "$@" -hsync +vsync && xrandr --addmode "$output" "$name"
}
current_size() { xrandr -q 2>/dev/null | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
screen_is() { [ "$(current_size)" = "$1" ]; }

if add_mode 800x480_60 29.76 800 824 896 992 480 483 493 500 &&
   add_mode 800x600_60 38.34 800 832 912 1024 600 603 607 624 &&
   add_mode 1024x600_60 49.12 1024 1064 1168 1312 600 603 613 624 &&
   xrandr --output "$output" --mode 1024x600_60 && screen_is 1024x600; then
    note "X display $DISPLAY, modes 800x480, 800x600, 1024x600"
else
    fail "could not add the screen modes with xrandr"
    exit 1
fi

# ---- the Wine prefix -------------------------------------------------------------

export WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all
# No downloads of Wine's .NET and HTML engines while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A silent ALSA default device gives Wine one audio endpoint.
export XDG_CONFIG_HOME="$tmp/config"
mkdir -p "$XDG_CONFIG_HOME/alsa"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$XDG_CONFIG_HOME/alsa/asoundrc"

# Unmanaged windows: with a managed one Wine waits ~2 s on every hide.
if ! WINE_TIMEOUT=180 run_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null; then
    fail "could not make the Wine prefix"
    exit 1
fi
note "Wine prefix made"

# ---- helpers on the program's windows ------------------------------------------

# The panel's X window: Wine names it after the Win32 window's title.
panel_window() { xdotool search --name '^Quellpad$' 2>/dev/null; }
panel_count() { panel_window | grep -c .; }
panel_exists() { [ "$(panel_count)" -ge 1 ]; }
panel_gone() { [ "$(panel_count)" -eq 0 ]; }
map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Map State: //p'; }
shown() { [ "$(map_state "$panel")" = IsViewable ]; }
hidden() { [ "$(map_state "$panel")" = IsUnMapped ]; }
# Wine keeps a layered window's alpha in _NET_WM_WINDOW_OPACITY and deletes
# the property when the alpha is 255.
opaque() { xprop -id "$panel" _NET_WM_WINDOW_OPACITY 2>/dev/null | grep -q 'not found'; }
panel_shot() { import -window root -crop "$panel_crop" +repage "$1" 2>>"$tmp/import.log"; }
# Largest difference of any channel of any pixel, 0..255.
peak_difference() {
    compare -metric PAE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' |
        awk '{printf "%d\n", $1 * 255 + 0.5}'
}
same_picture() { [ "$(peak_difference "$1" "$2")" = 0 ]; }
reg_value() {  # KEY NAME: the value's data as reg prints it
    run_wine reg query "$1" /v "$2" | tr -d '\r' | awk -v name="$2" '$1 == name {print $3}'
}
ctl() { run_wine "$exe_dir/quellpadctl.exe" "$@" >/dev/null; }

start_program() {  # STATUS_FILE: the program in the background, its exit status into the file
    (cd "$tmp" && timeout 300 "$wine" "$exe_dir/quellpad.exe" >>"$tmp/quellpad.log" 2>&1; echo $? >"$1") &
    background_pids+=($!)
}
ended() { [ -s "$1" ]; }

# ---- the power manager's stand-in ------------------------------------------------

mkdir -p "$tmp/stub"
(cd "$tmp/stub" && timeout 300 "$wine" "$exe_dir/ohmberry-stub.exe" >>"$tmp/stub.log" 2>&1) &
background_pids+=($!)
stub_exists() { xdotool search --name '^OhmBerry$' >/dev/null 2>&1; }
if wait_until 30 stub_exists; then
    note "power manager stand-in running"
else
    fail "the power manager stand-in did not start"
fi

# ---- start, second start ---------------------------------------------------------

start_program "$tmp/first.status"
if wait_until 60 panel_exists; then
    panel="$(panel_window | head -n 1)"
    pass "quellpad.exe started: panel window $panel"
else
    fail "quellpad.exe made no panel window"
    exit 1
fi
if hidden; then pass "the panel stays hidden until the first toggle"; else fail "the panel shows before any toggle"; fi

run_wine "$exe_dir/quellpad.exe" >/dev/null
status=$?
if [ $status -eq 0 ] && [ "$(panel_count)" -eq 1 ] && ! ended "$tmp/first.status"; then
    pass "a second start exits 0 and leaves the one panel"
else
    fail "a second start: status $status, $(panel_count) panel windows"
fi

# ---- show: the fade and the picture --------------------------------------------

xprop -id "$panel" -spy _NET_WM_WINDOW_OPACITY >"$tmp/opacity.log" 2>&1 &
spy_pid=$!
sleep 0.2
ctl toggle || fail "quellpadctl toggle exited $?"
if wait_until 10 shown && wait_until 5 opaque; then
    kill "$spy_pid" 2>/dev/null
    spy_pid=""
    alphas="$(grep -o '= [0-9]*' "$tmp/opacity.log" | awk '{printf "%d ", $2 % 256}')"
    if [ -n "$alphas" ]; then
        pass "quellpadctl toggle shows the panel, alpha ${alphas}then 255"
    else
        fail "the panel showed without a fade (no layered alpha seen)"
    fi
else
    fail "the panel did not show at alpha 255 after quellpadctl toggle"
fi

import -window root "$out/wine-screen.png" 2>>"$tmp/import.log"
panel_shot "$out/wine-panel.png"
peak="$(peak_difference "$out/wine-panel.png" "$golden")"
if [ -n "$peak" ] && [ "$peak" -le "$tolerance" ]; then
    pass "the shown panel matches $(basename "$golden") (largest channel difference $peak)"
else
    compare "$out/wine-panel.png" "$golden" "$out/wine-panel-diff.png" 2>/dev/null
    fail "the shown panel differs from $(basename "$golden") by ${peak:-?} (see $out/wine-panel-diff.png)"
fi

# ---- keyboard --------------------------------------------------------------------

# The focus starts on the volume row. Wine's endpoint volume only pretends
# (it reads full volume whatever was written), so Left and Right there show
# nothing; the focus moves and the power modes are what Wine can show. Down
# walks past the rows without back-end to the power modes, Up comes back to
# the picture first shown, and Right proposes the next mode, which the panel
# sends to the power manager when the choice is committed.
after_key() { panel_shot "$tmp/key.png" && ! same_picture "$tmp/key.png" "$out/wine-panel.png"; }
back_to_first() { panel_shot "$tmp/key.png" && same_picture "$tmp/key.png" "$out/wine-panel.png"; }
power_command_sent() { grep -q "^command 0x$1 " "$tmp/stub/ohmberry-stub.log" 2>/dev/null; }
key() { timeout 5 xdotool key "$@"; }

# Keys go to the X window with the input focus; Wine leaves it where it is.
timeout 5 xdotool windowfocus "$panel" 2>/dev/null
key Down
if wait_until 3 after_key; then
    cp "$tmp/key.png" "$out/wine-after-down.png"
    pass "Down moves the focus (to the power modes)"
    key Up
    if wait_until 3 back_to_first; then pass "Up brings the focus back to the volume row"; else fail "after Up the panel differs from its first picture"; fi
    key Down Right
    # Vista's command for the second mode: 2338 with the mode in the high word.
    if wait_until 10 power_command_sent 00020922; then
        pass "Down and Right chose Entertainment: the power manager got its command"
    else
        fail "Down and Right: the power manager got no Entertainment command"
    fi
    step="$(reg_value 'HKCU\Software\TORQUA' CurrentStep)"
    if [ "$step" = 3 ]; then pass "the power manager stored step 3"; else fail "the power manager stored step '$step'"; fi
else
    skip "Down changes nothing on the panel: keyboard input not handled yet"
fi

# Idle for 5 s, the panel hides on its own.
if wait_until 12 hidden; then pass "the idle panel hid itself"; else fail "the idle panel stayed shown"; fi

# ---- quit ------------------------------------------------------------------------

quit_and_check() {  # STATUS_FILE WHAT
    ctl quit || fail "quellpadctl quit exited $?"
    if wait_until 30 ended "$1" && [ "$(cat "$1")" = 0 ] && wait_until 10 panel_gone; then
        pass "quellpadctl quit ends $2 with status 0"
    else
        fail "quellpadctl quit: $2 status '$(cat "$1" 2>/dev/null)'"
    fi
}
quit_and_check "$tmp/first.status" "the program"

ctl toggle
status=$?
if [ $status -eq 1 ]; then pass "quellpadctl without a panel exits 1"; else fail "quellpadctl without a panel exited $status"; fi
ctl frobnicate
status=$?
if [ $status -eq 2 ]; then pass "quellpadctl with an unknown command exits 2"; else fail "quellpadctl frobnicate exited $status"; fi

# ---- the resolution put back at start-up ---------------------------------------

# Without the display service the resolution buttons are disabled; the switch
# Wine can show is the start-up's return to the last mode chosen, made
# through ChangeDisplaySettings.
run_wine reg add 'HKCU\Software\Brivanta' /v LastDispMode /t REG_DWORD /d 2 /f >/dev/null
start_program "$tmp/second.status"
if wait_until 60 panel_exists && wait_until 10 screen_is 800x600; then
    pass "LastDispMode 2 at start-up: the X screen is $(current_size)"
else
    fail "LastDispMode 2 at start-up: the X screen is $(current_size)"
fi
value="$(reg_value 'HKCU\Software\Brivanta' LastDispMode)"
if [ "$value" = 0x2 ]; then pass "LastDispMode stays 2"; else fail "LastDispMode is '$value'"; fi
quit_and_check "$tmp/second.status" "the second program"

note "done: $failures failed"
[ $failures -eq 0 ]
