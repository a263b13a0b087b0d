#!/usr/bin/env bash
# Runs the x86_64 hot-key service under 64-bit Wine with its hot key taken by
# another program, and drives its settings dialog from the keyboard:
#
#   scripts/wine-hotkey-settings.sh [EXE_DIR] [OUT_DIR]
#
# EXE_DIR holds quellpad.exe, quellpadctl.exe, quellpad-hotkey.exe,
# post-message.exe and the test-only wine-test/hotkey-taker.exe (default
# build-win-x86_64); screenshots and, on failure, the logs go to OUT_DIR
# (default EXE_DIR/wine-hotkey-settings). Exits 0 when every check passed, 1
# when one failed or an executable is missing, and 77 when this machine
# cannot run it (no wine64, Xvfb, xdotool, xwininfo or ImageMagick).
#
# The prefix reports Windows 10 and holds the setup's Start-up entries for
# the panel and the service, so that "Start Quellpad when I sign in" can be
# turned; at the end it reports Windows 7, where the switch is unavailable.
# Wine passes keys to the service's hot key only while one of its windows
# has the keyboard's focus: the taker's window is that one.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
exe_dir="$(cd "${1:-$root/build-win-x86_64}" 2>/dev/null && pwd)" || exe_dir="${1:-$root/build-win-x86_64}"
log_as wine-hotkey-settings

need_wine
need_tools Xvfb xdotool xwininfo import
need_files "$exe_dir" quellpad.exe quellpadctl.exe quellpad-hotkey.exe post-message.exe wine-test/hotkey-taker.exe
stop_if_missing

make_tmp quellpad-hotkey-settings
keep_logs_in "${2:-$exe_dir/wine-hotkey-settings}"
start_xvfb -noreset
make_prefix
note "Wine prefix made"

run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
approved_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run'
windows_version() { run_wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$1" /f >/dev/null; }
windows_version win10 || fail "could not make the prefix report Windows 10"
run_wine reg add "$run_key" /v Quellpad /t REG_SZ /d '"C:\Quellpad\quellpad.exe"' /f >/dev/null &&
run_wine reg add "$run_key" /v 'Quellpad hot-key service' /t REG_SZ /d '"C:\Quellpad\quellpad-hotkey.exe"' /f >/dev/null ||
    fail "could not write the setup's Start-up entries"

# ---- the service, its windows and the keys ------------------------------------------

service_log="$tmp/hotkey.log"
logged() { grep -qxF "$1" "$service_log" 2>/dev/null; }  # LINE
logged_times() { [ "$(grep -cxF "$1" "$service_log" 2>/dev/null)" -ge "$2" ]; }  # LINE TIMES
last_logged() { grep "^$1" "$service_log" 2>/dev/null | tail -n 1; }  # PREFIX
key() { timeout 5 xdotool key --delay 80 "$@"; }
tray_window() { xdotool search --name '^Wine System Tray$' 2>/dev/null | head -n 1; }
tray_shown() { local id; id="$(tray_window)"; [ -n "$id" ] && [ "$(map_state "$id")" = IsViewable ]; }
tray_empty() { ! tray_shown; }
post_to_service() { run_wine "$exe_dir/post-message.exe" QuellpadHotkey QuellpadHotkey "$@" >/dev/null; }
# The settings dialog and a message box over it share the dialog's title.
settings_windows() { window_count 'Quellpad settings'; }
dialog_window() { xdotool search --name '^Quellpad settings$' 2>/dev/null | head -n 1; }
dialog_open() { [ "$(settings_windows)" -ge 1 ]; }
dialog_mapped() { local id; id="$(dialog_window)"; [ -n "$id" ] && [ "$(map_state "$id")" = IsViewable ]; }
# Keys go to the X window with the input focus, which Wine leaves where it is.
focus_dialog() { wait_until 10 dialog_mapped && timeout 5 xdotool windowfocus "$(dialog_window)" 2>/dev/null && sleep 0.5; }
dialog_closed() { [ "$(settings_windows)" -eq 0 ]; }
message_open() { [ "$(settings_windows)" -ge 2 ]; }
message_closed() { [ "$(settings_windows)" -eq 1 ]; }
menu_window() {
    local id
    for id in $(xdotool search --class '^quellpad-hotkey\.exe$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = 'Quellpad settings' ] && continue
        if [ "$(map_state "$id")" = IsViewable ]; then echo "$id"; return; fi
    done
}
menu_open() { [ -n "$(menu_window)" ]; }
# The icon's menu opened as from the menu key (the callback message posted,
# the menu at the pointer), then its second item of four, Settings, clicked.
# A right button's release comes first: a service whose icon was never shown
# takes that one (callbacks of version 0), one with the icon the menu key.
open_settings() {
    local X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN=0 WINDOW=0
    post_to_service $((0x8001)) 1 $((0x205))
    post_to_service $((0x8001)) 1 $((0x7B))
    wait_until 10 menu_open || return 1
    eval "$(xdotool getwindowgeometry --shell "$(menu_window)")"
    timeout 5 xdotool mousemove $((X + 20)) $((Y + 3 * HEIGHT / 8)) click 1
    wait_until 10 dialog_open && focus_dialog
}
dialog_shot() {  # FILE: the dialog and what is over it
    # shellcheck disable=SC2034  # all that the geometry below sets, kept local
    local X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN=0 WINDOW=0
    eval "$(xdotool getwindowgeometry --shell "$(dialog_window)")"
    import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 40))+$((X - 20))+$((Y - 20))" +repage "$1" 2>>"$tmp/import.log"
}
focus_taker() { timeout 5 xdotool windowfocus "$(xdotool search --name '^hotkey-taker$' 2>/dev/null | head -n 1)" 2>/dev/null; }
approved_record() { run_wine reg query "$approved_key" /v "$1" | tr -d '\r' | awk '/REG_BINARY/ {print $NF}'; }

# ---- the key taken by another program ----------------------------------------------

background_log=taker.log start_background "$tmp/taker.status" "$exe_dir/wine-test/hotkey-taker.exe" Ctrl+Alt+Q
taker_took() { grep -q "^taken $1" "$tmp/taker.log" 2>/dev/null; }
wait_until 30 taker_took Ctrl+Alt+Q || fail "the taker could not take Ctrl+Alt+Q: '$(cat "$tmp/taker.log" 2>/dev/null)'"
background_log=quellpad.log start_background "$tmp/panel.status" "$exe_dir/quellpad.exe"
wait_until 60 panel_exists || fail "no panel"
panel="$(panel_window)"

background_log=hotkey.out start_background "$tmp/hotkey.status" "$exe_dir/quellpad-hotkey.exe" --log "$service_log"
taken_tip="icon tip Quellpad: Ctrl+Alt+Q is taken by another program. Choose another key in Settings."
if wait_until 30 logged "hotkey taken Ctrl+Alt+Q 1409" && wait_until 10 logged "$taken_tip" && wait_until 10 tray_shown &&
   sleep 2 && ! ended "$tmp/hotkey.status"; then
    pass "with Ctrl+Alt+Q taken the service stays, its icon shown, its tooltip saying the key is taken"
else
    fail "the key taken: service status '$(cat "$tmp/hotkey.status" 2>/dev/null)', log '$(tr '\n' '|' <"$service_log" 2>/dev/null)'"
fi
# The tooltip as Wine shows it, under the pointer on the icon.
eval "$(xdotool getwindowgeometry --shell "$(tray_window)" 2>/dev/null)"
timeout 5 xdotool mousemove $((X + 10)) $((Y + HEIGHT - 10))
sleep 2
import -window root -crop 640x120+0+0 +repage "$out/wine-tooltip-taken.png" 2>>"$tmp/import.log"

# ---- the settings dialog, from the keyboard ----------------------------------------

if open_settings && wait_until 5 logged "settings shown Ctrl+Alt+Q taken startup on brightness 0 icon 1"; then
    dialog_shot "$out/wine-settings-dialog.png"
    pass "Settings on the icon's menu opens the dialog, reading the settings"
else
    fail "the settings dialog: $(settings_windows) windows, log '$(last_logged settings)'"
fi
# OK with the taken key: refused, the dialog stays.
key Return
if wait_until 10 message_open && wait_until 5 logged "settings hotkey refused Ctrl+Alt+Q"; then
    dialog_shot "$out/wine-settings-refused.png"
    pass "OK with the taken key is refused with a message, and the dialog stays"
else
    fail "OK with the taken key: $(settings_windows) windows, log '$(last_logged settings)'"
fi
key Return
wait_until 10 message_closed || fail "the message did not close on Enter"
# The new key in the hot-key control (which has the focus again), then each
# check box in turn: start at sign-in off, brightness through Windows on,
# the icon off; Enter is OK.
focus_dialog
key ctrl+alt+k Tab space Tab space Tab space Return
if wait_until 10 dialog_closed && wait_until 5 logged "settings applied Ctrl+Alt+K startup 0 brightness 1 icon 0" &&
   logged "hotkey registered Ctrl+Alt+K" && wait_until 10 tray_empty; then
    pass "Ctrl+Alt+K chosen from the keyboard is registered; the icon goes as unticked"
else
    fail "the new key: $(settings_windows) windows, log '$(tr '\n' '|' <"$service_log")'"
fi
value="$(reg_value 'HKCU\Software\Quellpad' Hotkey)"
record="$(approved_record Quellpad)"
service_record="$(approved_record 'Quellpad hot-key service')"
brightness="$(reg_value 'HKCU\Software\Brivanta' UseWindowsBrightness)"
hidden="$(reg_value 'HKCU\Software\Quellpad' HideTrayIcon)"
if [ "$value" = Ctrl+Alt+K ] && [ "${record:0:8}" = 03000000 ] && [ ${#record} -eq 24 ] &&
   [ "${service_record:0:8}" = 03000000 ] && [ "$brightness" = 0x1 ] && [ "$hidden" = 0x1 ]; then
    pass "stored for the user: Hotkey $value, StartupApproved $record (both entries), UseWindowsBrightness 1, HideTrayIcon 1"
else
    fail "stored: Hotkey '$value', StartupApproved '$record' '$service_record', UseWindowsBrightness '$brightness', HideTrayIcon '$hidden'"
fi
focus_taker
key ctrl+alt+k
if wait_until 10 shown && logged "toggle posted"; then pass "Ctrl+Alt+K shows the panel"; else fail "Ctrl+Alt+K: the panel is $(map_state "$panel")"; fi
key ctrl+alt+k
wait_until 10 hidden || fail "a second Ctrl+Alt+K did not hide the panel"

# A key taken between its choice and OK: refused, the old one kept.
open_settings || fail "the settings dialog did not open again"
key ctrl+alt+j
sleep 0.5
background_log=taker2.log start_background "$tmp/taker2.status" "$exe_dir/wine-test/hotkey-taker.exe" Ctrl+Alt+J
wait_until 30 grep -q "^taken Ctrl+Alt+J" "$tmp/taker2.log" || fail "the second taker could not take Ctrl+Alt+J"
focus_dialog
key Return
if wait_until 10 message_open && wait_until 5 logged "settings hotkey refused Ctrl+Alt+J"; then
    pass "a key taken meanwhile is refused on OK"
else
    fail "the key taken meanwhile: $(settings_windows) windows, log '$(last_logged settings)'"
fi
key Return
wait_until 10 message_closed
focus_dialog
key Escape
wait_until 10 dialog_closed && wait_until 5 logged "settings cancelled" || fail "Escape did not cancel the dialog"
focus_taker
key ctrl+alt+k
if wait_until 10 shown && logged_times "toggle posted" 3 && [ "$(reg_value 'HKCU\Software\Quellpad' Hotkey)" = Ctrl+Alt+K ]; then
    pass "and Ctrl+Alt+K stays the hot key (it shows the panel)"
    ctl toggle
else
    fail "after the refusal: the panel is $(map_state "$panel"), Hotkey '$(reg_value 'HKCU\Software\Quellpad' Hotkey)'"
fi

# ---- read back by a new start -------------------------------------------------------

run_wine "$exe_dir/quellpad-hotkey.exe" quit >/dev/null 2>&1
wait_until 20 ended "$tmp/hotkey.status" && [ "$(cat "$tmp/hotkey.status")" = 0 ] ||
    fail "quellpad-hotkey quit: status '$(cat "$tmp/hotkey.status" 2>/dev/null)'"
background_log=hotkey.out start_background "$tmp/hotkey2.status" "$exe_dir/quellpad-hotkey.exe" --log "$service_log"
if wait_until 30 logged_times "hotkey registered Ctrl+Alt+K" 2 && sleep 1 && tray_empty; then
    pass "a new start registers Ctrl+Alt+K and keeps the icon hidden"
else
    fail "the new start: log '$(last_logged hotkey)', tray shown: $(tray_shown && echo yes || echo no)"
fi
# "Show the icon" ticked again (the fourth control).
if open_settings && wait_until 5 logged "settings shown Ctrl+Alt+K startup off brightness 1 icon 0"; then
    pass "the dialog reads the stored settings back"
else
    fail "read back: log '$(last_logged "settings shown")'"
fi
key Tab Tab Tab space Return
if wait_until 10 dialog_closed && wait_until 10 tray_shown && [ -z "$(reg_value 'HKCU\Software\Quellpad' HideTrayIcon)" ]; then
    pass "\"Show the icon\" brings the icon back and forgets that it was hidden"
else
    fail "\"Show the icon\": log '$(last_logged settings)', HideTrayIcon '$(reg_value 'HKCU\Software\Quellpad' HideTrayIcon)'"
fi

# ---- before Windows 8 ---------------------------------------------------------------

# A program reads the version Wine reports as it starts.
run_wine "$exe_dir/quellpad-hotkey.exe" quit >/dev/null 2>&1
wait_until 20 ended "$tmp/hotkey2.status" || fail "quellpad-hotkey quit did not end it"
windows_version win7 || fail "could not make the prefix report Windows 7"
background_log=hotkey.out start_background "$tmp/hotkey3.status" "$exe_dir/quellpad-hotkey.exe" --log "$service_log"
wait_until 30 logged_times "hotkey registered Ctrl+Alt+K" 3 || fail "no third start"
if open_settings && wait_until 5 logged "settings shown Ctrl+Alt+K startup before-windows8 brightness 1 icon 1"; then
    dialog_shot "$out/wine-settings-windows7.png"
    pass "on Windows 7 the start at sign-in is unavailable"
else
    fail "on Windows 7: log '$(last_logged "settings shown")'"
fi
key Escape
wait_until 10 dialog_closed || fail "Escape did not close the dialog"

run_wine "$exe_dir/quellpad-hotkey.exe" quit >/dev/null 2>&1
ctl quit
wait_until 20 ended "$tmp/hotkey3.status" && wait_until 30 ended "$tmp/panel.status" ||
    fail "the service or the panel did not end"
finish
