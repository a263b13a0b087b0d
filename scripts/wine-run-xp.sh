#!/usr/bin/env bash
# Runs the real x86_64 program in XP mode under 64-bit Wine, beside the
# colour engine and the power manager, on an X server whose gamma ramps and
# display modes Wine can drive, and checks what can be seen of it:
#
#   scripts/wine-run-xp.sh [EXE_DIR] [OUT_DIR]
#
# EXE_DIR holds quellpad.exe, quellpadctl.exe, the companions
# (quellpad-color.exe, quellpad-power.exe, quellpad-display-service.dll) and
# the test-only post-message.exe and wine-test/powrprof.dll (default
# build-win-x86_64). Screenshots and, on failure, the
# logs go to OUT_DIR (default EXE_DIR/wine-run-xp). Exits 0 when every check
# passed, 1 when one failed or an executable is missing, and 77 when this
# machine cannot run it (not root, no wine64, Xorg with the dummy driver,
# xdotool, the X utilities, ImageMagick or a C compiler).
#
# Wine reports 5.2 to a 64-bit program when the prefix's Windows version is
# "winxp64", so the panel runs as on XP: the colour row is shown and the
# power manager offers eight modes. Xvfb refuses gamma ramps to Wine (it
# lacks the video-mode extension Wine uses); Xorg with the dummy video
# driver (scripts/wine-xp/xorg-dummy.conf) offers both the ramps and the
# three display modes. A ramp Wine set is not shown by xgamma or xrandr: it
# is read through the video-mode extension itself (scripts/wine-xp/
# vidmode_ramp.c) and held against what the engine read back and logged.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
exe_dir="$(cd "${1:-$root/build-win-x86_64}" 2>/dev/null && pwd)" || exe_dir="${1:-$root/build-win-x86_64}"
golden_dir="$root/tests/golden"
dummy_driver="${XORG_DUMMY_DRIVER:-/usr/lib/xorg/modules/drivers/dummy_drv.so}"
log_as wine-run-xp

# ---- can this machine run it? ----------------------------------------------

[ "$(id -u)" -eq 0 ] || missing+=("root (Xorg with the dummy driver is started as root)")
need_wine
command -v Xorg >/dev/null 2>&1 || missing+=("Xorg (xserver-xorg-core)")
[ -f "$dummy_driver" ] || missing+=("$dummy_driver (xserver-xorg-video-dummy)")
need_tools xrandr xdotool xwininfo xprop import compare cc
need_files "$exe_dir" quellpad.exe quellpadctl.exe quellpad-color.exe quellpad-power.exe quellpad-display-service.dll \
    post-message.exe wine-test/powrprof.dll
stop_if_missing

make_tmp quellpad-wine-xp
keep_logs_in "${2:-$exe_dir/wine-run-xp}"

# ---- the X server ------------------------------------------------------------------

if ! cc -O -o "$tmp/vidmode-ramp" "$root/scripts/wine-xp/vidmode_ramp.c" -l:libX11.so.6 -l:libXxf86vm.so.1 \
        2>"$tmp/cc.log"; then
    note "cannot run here: the ramp reader does not build (libx11-6, libxxf86vm1): $(head -n 1 "$tmp/cc.log")"
    exit 77
fi

# -noreset keeps the server's state when the last client leaves.
start_x_server 30 "Xorg with the dummy driver (see xorg.log)" xorg-out.log \
    Xorg -noreset -nolisten tcp -config "$root/scripts/wine-xp/xorg-dummy.conf" -logfile "$tmp/xorg.log" -displayfd 3
output="$(xrandr -q 2>/dev/null | awk '/ connected/ {print $1; exit}')"
if screen_is 1024x600; then
    note "Xorg (dummy driver) on $DISPLAY, output $output at $(current_size)"
else
    fail "the X screen is $(current_size), not 1024x600"
    exit 1
fi

# The ramp the X server holds: "red R0 R64 R128 R192 R255 green ... blue ...".
x_ramp() { "$tmp/vidmode-ramp" 2>>"$tmp/vidmode.log"; }
identity="red 0 16448 32896 49344 65535 green 0 16448 32896 49344 65535 blue 0 16448 32896 49344 65535"
# Two sample lists are the same ramp when no level differs by more than one
# 8-bit step (Wine keeps 8 bits of each level).
same_ramp() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        n = split(a, x, " "); m = split(b, y, " ")
        if (n != 18 || m != 18) exit 1
        for (i = 1; i <= n; i++) {
            if (x[i] ~ /^[a-z]+$/) { if (x[i] != y[i]) exit 1; continue }
            d = x[i] - y[i]; if (d < 0) d = -d
            if (d > 256) exit 1
        }
    }'
}

# ---- the Wine prefix -------------------------------------------------------------

prefix_environment
reg_add() { run_wine reg add "$@" /f >/dev/null; }
# XP to the 64-bit program; unmanaged windows (a managed one makes every
# hide wait ~2 s); the colour engine's last preset Gamma and the power
# manager's step Presentation, as a notebook in use would have them.
if WINE_TIMEOUT=180 reg_add 'HKCU\Software\Wine' /v Version /t REG_SZ /d winxp64 &&
   reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N &&
   reg_add 'HKCU\Software\ZEL0100' /v TINTARO_MODE /t REG_DWORD /d 2 &&
   reg_add 'HKCU\Software\TORQUA' /v CurrentStep /t REG_SZ /d 6; then
    note "Wine prefix made: Windows XP, colour preset 2, power step 6"
else
    fail "could not make the Wine prefix"
    exit 1
fi
if run_wine regsvr32 /s "$exe_dir/quellpad-display-service.dll"; then
    note "display service registered"
else
    fail "regsvr32 quellpad-display-service.dll failed"
fi
use_test_powrprof "$exe_dir"

# ---- the programs' windows ------------------------------------------------------

windows_are() { [ "$(window_count "$1")" -eq "$2" ]; }  # TITLE COUNT
matches_golden() {  # SHOT NAME: the screenshot is the host's golden image NAME
    local peak
    peak="$(peak_difference "$1" "$golden_dir/$2.png")"
    [ -n "$peak" ] && [ "$peak" -le "$tolerance" ]
}
shows_golden() { panel_shot "$tmp/shot.png" && matches_golden "$tmp/shot.png" "$1"; }
color() { run_wine "$exe_dir/quellpad-color.exe" "$@" >>"$tmp/color-cli.log"; }
post() { run_wine "$exe_dir/post-message.exe" "$@" >/dev/null; }
# Clicks client point X Y of the panel; the pointer input applies a button
# on release.
click() { timeout 5 xdotool mousemove $((panel_left + $1)) $((panel_top + $2)) click 1; }
# A key the panel takes as input without acting on it keeps it shown; a
# panel that hid itself meanwhile (Wine's programs start slowly) is shown
# again.
keep_shown() {
    timeout 5 xdotool windowfocus "$panel" key shift 2>/dev/null
    if ! shown; then ctl toggle; wait_until 10 shown && wait_until 5 opaque; fi
}
# Runs COMMAND... with the panel kept shown (a key each second) and without
# showing it anew, so that what it shows afterwards comes from the panel's
# own reaction; COMMAND's status.
while_shown() {
    keep_shown
    "$@" &
    local command=$!
    while kill -0 "$command" 2>/dev/null; do
        timeout 5 xdotool windowfocus "$panel" key shift 2>/dev/null
        sleep 1
    done
    wait "$command"
}
# The picture is NAME while the panel is kept shown.
kept_showing() { timeout 5 xdotool key shift 2>/dev/null; shows_golden "$1"; }

engine_log="$tmp/color.log"
engine_logged() { grep -q "$1" "$engine_log" 2>/dev/null; }
# The samples the engine logged for its last applied preset.
engine_ramp() { grep 'applied, read back' "$engine_log" | tail -n 1 | sed 's/.*read back //'; }
x_holds() { same_ramp "$(x_ramp)" "$1"; }


# ---- the colour engine ---------------------------------------------------------

if [ "$(x_ramp)" = "$identity" ]; then pass "the X server starts with the identity ramp"; else fail "the X server starts with ramp '$(x_ramp)'"; fi

start_background "$tmp/engine.status" "$exe_dir/quellpad-color.exe" --log "$engine_log"
if wait_until 60 engine_logged 'preset 2 Gamma (stored): applied'; then
    gamma_ramp="$(engine_ramp)"
    if [ "$gamma_ramp" != "$identity" ] && x_holds "$gamma_ramp"; then
        pass "the engine applied the stored preset 2 Gamma; X holds the ramp it read back ($gamma_ramp)"
    else
        fail "the engine's Gamma ramp '$gamma_ramp' is not what X holds: '$(x_ramp)'"
    fi
else
    fail "the engine did not apply the stored preset: $(tail -n 1 "$engine_log" 2>/dev/null)"
fi

color
status=$?
if [ $status -eq 1 ] && [ "$(window_count TINTARO)" -eq 1 ]; then
    pass "a second engine exits 1 and one engine window remains"
else
    fail "a second engine exited $status; $(window_count TINTARO) engine windows"
fi

start_background "$tmp/power.status" "$exe_dir/quellpad-power.exe" --log "$tmp/power.log"
if wait_until 60 windows_are OhmBerry 1; then
    note "power manager running"
else
    fail "the power manager did not start"
fi

# ---- the panel in XP mode ------------------------------------------------------

start_background "$tmp/panel.status" "$exe_dir/quellpad.exe"
if wait_until 60 panel_exists; then
    panel="$(panel_window)"
    if wait_until 2 hidden; then pass "the program starts with its panel hidden"; else fail "the panel is $(map_state "$panel") at start"; fi
else
    fail "the panel did not appear"
    exit 1
fi

ctl toggle || fail "quellpadctl toggle exited $?"
if wait_until 10 shown && wait_until 5 opaque; then
    pass "quellpadctl toggle shows the panel at alpha 255"
else
    fail "the panel did not show at alpha 255 after quellpadctl toggle"
fi
panel_shot "$out/wine-xp-panel.png"
import -window root "$out/wine-xp-screen.png" 2>>"$tmp/import.log"
# The colour row with Gamma, eight power modes.
check_golden "$out/wine-xp-panel.png" "$golden_dir/xp_under_wine.png" wine-xp-panel

# ---- a preset from the engine's own command: the shown panel follows ---------

if while_shown color soft && engine_logged 'preset 5 Soft (from the command line): applied'; then
    soft_ramp="$(engine_ramp)"
    stored="$(reg_value 'HKCU\Software\ZEL0100' TINTARO_MODE)"
    if [ "$stored" = 0x5 ] && x_holds "$soft_ramp"; then
        pass "quellpad-color soft exits 0: TINTARO_MODE 5, X holds the Soft ramp ($soft_ramp)"
    else
        fail "after quellpad-color soft: TINTARO_MODE '$stored', X holds '$(x_ramp)' for '$soft_ramp'"
    fi
    if shown && wait_until 5 kept_showing xp_under_wine_soft_from_engine; then
        pass "the shown panel highlights Soft (matches xp_under_wine_soft_from_engine.png)"
    else
        cp "$tmp/shot.png" "$out/wine-xp-soft.png"
        fail "the shown panel does not highlight Soft (see $out/wine-xp-soft.png)"
    fi
else
    soft_ramp=""
    fail "quellpad-color soft: $(tail -n 1 "$engine_log")"
fi

# ---- every preset applies; a ramp the display refuses is said so -------------

applied=""
for preset in 6 1 2 3 4 5; do
    before="$(grep -c 'applied, read back' "$engine_log")"
    if color "$preset" && [ "$(grep -c 'applied, read back' "$engine_log")" -gt "$before" ] &&
       x_holds "$(engine_ramp)" && [ "$(reg_value 'HKCU\Software\ZEL0100' TINTARO_MODE)" = "0x$preset" ]; then
        applied+="$preset "
    else
        fail "preset $preset through the engine's command: $(tail -n 1 "$engine_log")"
    fi
done
[ "$applied" = "6 1 2 3 4 5 " ] && pass "each preset through the engine's command is applied, stored, and held by X"

# My Profile with its contrast at 60 %: its blacks start above 0, which Wine
# refuses. The engine says so, keeps Soft stored and applied, and has the
# panel read the preset again, so it goes on showing Soft.
reg_add 'HKCU\Software\ZEL0100\MyProfile' /v Contrast /t REG_DWORD /d 60
while_shown color myprofile
status=$?
if [ $status -eq 1 ] && engine_logged 'preset 6 My Profile (from the command line): the display refused the ramp' &&
   [ "$(reg_value 'HKCU\Software\ZEL0100' TINTARO_MODE)" = 0x5 ] && x_holds "$soft_ramp" &&
   shown && wait_until 5 kept_showing xp_under_wine_soft_from_engine; then
    pass "a My Profile the display refuses: exit 1, said in the log, Soft stays stored, applied and shown"
else
    fail "a refused My Profile: exit $status, TINTARO_MODE '$(reg_value 'HKCU\Software\ZEL0100' TINTARO_MODE)', X '$(x_ramp)': $(tail -n 1 "$engine_log")"
fi

# ---- a preset chosen in the panel reaches the engine -------------------------

keep_shown
click $((198 + 94 * 2 + 46)) $((248 + 36))  # Vivid
if wait_until 10 engine_logged 'preset 3 Vivid (from the panel): applied'; then
    vivid_ramp="$(engine_ramp)"
    stored="$(reg_value 'HKCU\Software\ZEL0100' TINTARO_MODE)"
    if engine_logged '^command 0x00030398 0x00000000' && [ "$stored" = 0x3 ] && x_holds "$vivid_ramp" &&
       [ "$vivid_ramp" != "${gamma_ramp:-}" ]; then
        pass "Vivid clicked in the panel: the engine got 0x00030398, stored TINTARO_MODE 3, X holds the Vivid ramp"
    else
        fail "Vivid clicked: TINTARO_MODE '$stored', engine ramp '$vivid_ramp', X '$(x_ramp)'"
    fi
else
    fail "Vivid clicked in the panel: the engine applied nothing ($(tail -n 1 "$engine_log"))"
fi

# ---- bad input reaching the engine changes nothing ----------------------------

bad_input_ok=1
color 9
[ $? -eq 2 ] || { bad_input_ok=0; fail "quellpad-color 9 did not exit 2"; }
color frobnicate
[ $? -eq 2 ] || { bad_input_ok=0; fail "quellpad-color frobnicate did not exit 2"; }
post TINTARO TINTARO 0x111 0x00090398 0   # preset 9, as a panel reading 9 would send it
post TINTARO TINTARO 0x111 0x00000398 0   # preset 0
post TINTARO TINTARO 0x111 0x00030397 0   # a command the engine does not know
if wait_until 10 engine_logged '^command 0x00030397 ' &&
   [ "$(grep -c 'ignored' "$engine_log")" -ge 3 ] &&
   [ "$(reg_value 'HKCU\Software\ZEL0100' TINTARO_MODE)" = 0x3 ] && x_holds "$vivid_ramp" &&
   [ "$(window_count TINTARO)" -eq 1 ] && [ $bad_input_ok -eq 1 ]; then
    pass "presets 9 and 0 and an unknown command are ignored: Vivid stays stored and applied"
else
    fail "bad input changed the engine: TINTARO_MODE '$(reg_value 'HKCU\Software\ZEL0100' TINTARO_MODE)', X '$(x_ramp)'"
fi

# ---- the power modes --------------------------------------------------------------

# On XP the power row has eight buttons; which are enabled depends on the
# power source Wine reports. Each enabled one is clicked; the panel sends
# 32968 + step and the power manager stores the step. The others the panel
# cannot send, so their commands are posted as the panel would post them.
power_x=(198 339 480 621 198 339 480 621)
power_y=(329 329 329 329 367 367 367 367)
step_is() { [ "$(reg_value 'HKCU\Software\TORQUA' CurrentStep)" = "$1" ]; }
clicked=""
posted=""
for step in 1 2 3 4 5 6 7 8; do
    keep_shown
    command_hex="$(printf '%08x' $((32968 + step)))"
    before="$(grep -c "0x$command_hex" "$tmp/power.log" 2>/dev/null)"
    click $((power_x[step - 1] + 69)) $((power_y[step - 1] + 18))
    if wait_until 4 step_is "$step" && [ "$(grep -c "0x$command_hex" "$tmp/power.log")" -gt "${before:-0}" ]; then
        clicked+="$step "
        continue
    fi
    post OHMBERRY OhmBerry 0x111 $((32968 + step)) 0
    if wait_until 10 step_is "$step"; then
        posted+="$step "
    else
        fail "power step $step reached neither the power manager nor CurrentStep"
    fi
done
pass "power modes: steps ${clicked:-none }clicked in the panel, ${posted:-none }(disabled on this power source) posted; each reached CurrentStep"

# Hidden and shown again, the panel reads the step the power manager keeps;
# then Game clicked. On a machine with a battery Wine reports its power
# source and the enabled buttons differ from the picture.
ctl toggle
wait_until 10 hidden
keep_shown
click $((power_x[2] + 69)) $((power_y[2] + 18))  # Game
if wait_until 10 step_is 3 && wait_until 5 kept_showing xp_under_wine_after_clicks; then
    pass "Game clicked after Battery Saving: step 3 stored; the panel shows Vivid and Game chosen (xp_under_wine_after_clicks.png)"
else
    cp "$tmp/shot.png" "$out/wine-xp-after-clicks.png" 2>/dev/null
    fail "Game clicked: step '$(reg_value 'HKCU\Software\TORQUA' CurrentStep)'; picture in $out/wine-xp-after-clicks.png"
fi

# ---- the ramp kept across a display change -------------------------------------

# A resolution switch made by the panel: Wine tells every window with
# WM_DISPLAYCHANGE, after which the engine applies its preset again.
keep_shown
click $((198 + 93)) $((168 + 36))  # 800x480
if wait_until 10 screen_is 800x480 && wait_until 10 engine_logged 'preset 3 Vivid (again'; then
    if x_holds "$vivid_ramp"; then
        pass "800x480 chosen in the panel: the screen switched, the engine applied Vivid again and X holds it"
    else
        fail "after the switch to 800x480 X holds '$(x_ramp)'"
    fi
else
    fail "800x480 chosen: the screen is $(current_size); engine: $(tail -n 1 "$engine_log")"
fi
xrandr --output "$output" --mode 1024x600 2>/dev/null

# ---- the panel keeps working; quit ------------------------------------------------

ctl toggle
wait_until 12 hidden
ctl toggle
if wait_until 10 shown; then pass "after all of it the panel still shows on toggle"; else fail "the panel no longer shows"; fi

color quit
if wait_until 30 ended "$tmp/engine.status" && [ "$(cat "$tmp/engine.status")" = 0 ] &&
   wait_until 10 windows_are TINTARO 0 && [ "$(x_ramp)" = "$identity" ]; then
    pass "quellpad-color quit ends the engine with status 0 and puts the identity ramp back"
else
    fail "quellpad-color quit: status '$(cat "$tmp/engine.status" 2>/dev/null)', X ramp '$(x_ramp)'"
fi
color quit
status=$?
if [ $status -eq 1 ]; then pass "quellpad-color quit without an engine exits 1"; else fail "quellpad-color quit without an engine exited $status"; fi

ctl quit
if wait_until 30 ended "$tmp/panel.status" && [ "$(cat "$tmp/panel.status")" = 0 ] && wait_until 10 panel_gone; then
    pass "quellpadctl quit ends the program with status 0"
else
    fail "quellpadctl quit: status '$(cat "$tmp/panel.status" 2>/dev/null)'"
fi

check_kept_screens
finish
