#!/usr/bin/env bash
# Runs the real x86_64 program under 64-bit Wine on a virtual X display and
# checks what Wine can show of it:
#
#   scripts/wine-run.sh [EXE_DIR] [OUT_DIR]
#
# EXE_DIR holds quellpad.exe, quellpadctl.exe, the companions
# (quellpad-power.exe, quellpad-hotkey.exe, quellpad-display-service.dll) and
# the test-only wine-test/powrprof.dll, wine-test/companion-probe.exe and
# post-message.exe (default build-win-x86_64); screenshots and, on failure, the logs go to
# OUT_DIR (default EXE_DIR/wine-run). Exits 0 when every check passed, 1 when
# one failed or an executable is missing, and 77 when this machine cannot run
# it (no wine64, Xvfb, xdotool, xrandr, xprop or ImageMagick).
#
# The notebook Wine offers: Windows of the 6.x line (the program runs in Vista
# mode), no hot-key ACPI device, our power manager with its on-screen display,
# and one audio endpoint because ALSA is given a silent default device. Wine's
# PowrProf only pretends, so the prefix gets the test-only powrprof.dll, which
# keeps the power schemes in the registry. First without the display service:
# the screenshot of the shown panel is compared with the host build's golden
# image of that state (tests/golden/vista_volume_and_power_manager.png); a
# panel run with Wine's message trace answers the erase of a show itself.
# Then with it, registered by regsvr32: the resolution buttons switch the X
# screen.
#
# WINE_WINDOWS_VERSION=win10 (or another of Wine's names) makes the prefix
# report that Windows; the programs' manifests name every system up to the
# current one, so they see it as it is, and the panel must still run in its
# Vista layout: every check above holds there too.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
exe_dir="$(cd "${1:-$root/build-win-x86_64}" 2>/dev/null && pwd)" || exe_dir="${1:-$root/build-win-x86_64}"
golden="$root/tests/golden/vista_volume_and_power_manager.png"
log_as wine-run

# ---- can this machine run it? ----------------------------------------------

need_wine
need_tools Xvfb xrandr xdotool xprop xwininfo import compare
need_files "$exe_dir" quellpad.exe quellpadctl.exe quellpad-power.exe quellpad-hotkey.exe quellpad-display-service.dll \
    wine-test/powrprof.dll wine-test/companion-probe.exe
stop_if_missing

make_tmp quellpad-wine
keep_logs_in "${2:-$exe_dir/wine-run}"
spy_pid=""
cleanup_steps+=('[ -n "$spy_pid" ] && kill "$spy_pid" 2>/dev/null')

# ---- the X display and the Wine prefix ---------------------------------------------

start_xvfb -noreset
add_notebook_modes
make_prefix
note "Wine prefix made"
if [ -n "${WINE_WINDOWS_VERSION:-}" ]; then
    if run_wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$WINE_WINDOWS_VERSION" /f >/dev/null; then
        note "the prefix reports Windows as $WINE_WINDOWS_VERSION"
    else
        fail "could not set the prefix's Windows version to $WINE_WINDOWS_VERSION"
        exit 1
    fi
fi
use_test_powrprof "$exe_dir"

# ---- helpers on the program's windows ------------------------------------------

probe() { run_wine "$exe_dir/wine-test/companion-probe.exe" "$@" | tr -d '\r'; }
start_program() { start_background "$1" "$exe_dir/quellpad.exe"; }  # STATUS_FILE

# ---- the power manager and its on-screen display ---------------------------

power_log="$tmp/power-commands.log"
background_limit=900 start_background "$tmp/power.status" "$exe_dir/quellpad-power.exe" --log "$power_log"
power_count() { window_count OhmBerry; }
power_exists() { [ "$(power_count)" -ge 1 ]; }
osd_window() { xdotool search --name '^VAVAVA2$' 2>/dev/null | head -n 1; }
osd_state() { local id; id="$(osd_window)"; [ -n "$id" ] && map_state "$id"; }
osd_shown() { [ "$(osd_state)" = IsViewable ]; }
osd_hidden() { [ "$(osd_state)" = IsUnMapped ]; }
power_logged() { grep -q "^$1" "$power_log" 2>/dev/null; }
if wait_until 60 power_exists && wait_until 10 test -n "$(osd_window)"; then
    pass "quellpad-power started: power manager and on-screen display windows"
else
    fail "quellpad-power made no power manager or no on-screen display window"
fi
run_wine "$exe_dir/quellpad-power.exe" >/dev/null 2>&1
status=$?
if [ $status -eq 1 ] && [ "$(power_count)" -eq 1 ] && osd_hidden; then
    pass "a second quellpad-power exits 1, the first stays alone and its display hidden"
else
    fail "a second quellpad-power: status $status, $(power_count) power manager windows, display $(osd_state)"
fi

# ---- brightness through Windows, turned on ---------------------------------------

# The user's choice of Windows' display brightness for the brightness row,
# made before the panel starts. Wine's WMI has no display brightness instance,
# so the row stays unavailable and nothing below may change: the shown panel
# still matches its golden picture, brightness row disabled.
if run_wine reg add 'HKCU\Software\Brivanta' /v UseWindowsBrightness /t REG_DWORD /d 1 /f >/dev/null; then
    pass "brightness through Windows turned on (HKCU\Software\Brivanta UseWindowsBrightness 1)"
else
    fail "brightness through Windows could not be turned on"
fi

# ---- start, second start ---------------------------------------------------------

start_program "$tmp/first.status"
if wait_until 60 panel_exists; then
    panel="$(panel_window)"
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
check_golden "$out/wine-panel.png" "$golden" wine-panel

# ---- keyboard, the power mode and its on-screen display ------------------------

# The focus starts on the volume row. Wine's endpoint volume only pretends
# (it reads full volume whatever was written), so Left and Right there show
# nothing; the focus moves and the power modes are what Wine can show. Down
# walks past the rows without back-end to the power modes, Up comes back to
# the picture first shown, and Right proposes the next mode, which the panel
# sends to the power manager and the on-screen display when the choice is
# committed, 2 s later.
after_key() { panel_shot "$tmp/key.png" && ! same_picture "$tmp/key.png" "$out/wine-panel.png"; }
back_to_first() { panel_shot "$tmp/key.png" && same_picture "$tmp/key.png" "$out/wine-panel.png"; }
key() { timeout 5 xdotool key "$@"; }
now_ms() { date +%s%3N; }
entertainment_scheme=78dfeb2f-e5a8-40dd-80b5-d35c5dd37a26

# Keys go to the X window with the input focus; Wine leaves it where it is.
timeout 5 xdotool windowfocus "$panel" 2>/dev/null
key Down
if wait_until 3 after_key; then
    cp "$tmp/key.png" "$out/wine-after-down.png"
    pass "Down moves the focus (to the power modes)"
    key Up
    if wait_until 3 back_to_first; then pass "Up brings the focus back to the volume row"; else fail "after Up the panel differs from its first picture"; fi
    key Down Right
    if wait_until 10 osd_shown; then
        shown_at=$(now_ms)
        import -window root "$out/wine-osd.png" 2>>"$tmp/import.log"
        focus="$(timeout 5 xdotool getwindowfocus 2>/dev/null)"
        if wait_until 6 osd_hidden; then
            shown_ms=$(($(now_ms) - shown_at))
            if [ $shown_ms -ge 1200 ] && [ $shown_ms -le 3500 ]; then
                pass "the on-screen display mapped and unmapped again after about $shown_ms ms"
            else
                fail "the on-screen display stayed $shown_ms ms (about 2000 expected)"
            fi
        else
            fail "the on-screen display mapped but did not unmap within 6 s"
        fi
        if [ "$focus" = "$panel" ]; then
            pass "the on-screen display left the keyboard focus on the panel"
        else
            fail "while the on-screen display showed, the focus was on X window '$focus', not the panel $panel"
        fi
    else
        fail "Down and Right: the on-screen display never mapped"
    fi
    # Vista's command for the second mode: 2338 with the mode in the high word.
    if wait_until 5 power_logged "command 0x00020922 0x00000000 mode 2 active"; then
        pass "Down and Right chose Entertainment: the power manager switched the scheme"
    else
        fail "Down and Right: the power manager did not switch to Entertainment (its log: $(tail -n 2 "$power_log" 2>/dev/null | tr '\n' ';'))"
    fi
    if power_logged "osd 0x0003006c 0x[0-9a-f]* shows Entertainment Mode"; then
        pass "the on-screen display was told Entertainment (code 3) with its control's handle"
    else
        fail "the on-screen display's log has no Entertainment line"
    fi
    scheme="$(active_scheme)"
    if [ "$scheme" = "$entertainment_scheme" ]; then pass "the active scheme is Entertainment's ($scheme)"; else fail "the active scheme is '$scheme'"; fi
    step="$(reg_value 'HKCU\Software\TORQUA' CurrentStep)"
    if [ "$step" = 3 ]; then pass "the power manager stored step 3"; else fail "the power manager stored step '$step'"; fi
else
    # Keys that change nothing are the very regression this run is here to catch.
    cp "$tmp/key.png" "$out/wine-after-down.png" 2>/dev/null
    fail "Down changed nothing on the panel within 3 s: the picture still matches the first one" \
         "(largest channel difference $(peak_difference "$tmp/key.png" "$out/wine-panel.png")), the X focus is on" \
         "window '$(timeout 5 xdotool getwindowfocus 2>/dev/null)', the panel is $panel (see wine-after-down.png)"
fi

# Idle for 5 s, the panel hides on its own.
if wait_until 12 hidden; then pass "the idle panel hid itself"; else fail "the idle panel stayed shown"; fi

# ---- dismissed by Escape and Alt+F4 ----------------------------------------------

# The user's keys only dismiss the panel: Escape drops a choice still waiting
# (nothing reaches the power manager), Alt+F4 applies it as Enter does, and
# the program stays, so the next toggle shows the panel again. The focus is
# still on the power modes, so Right proposes the next one.
show_for_keys() {
    ctl toggle && wait_until 10 shown && wait_until 5 opaque && timeout 5 xdotool windowfocus "$panel" 2>/dev/null
}
power_commands() { grep -c '^command ' "$power_log" 2>/dev/null; }
commands_before="$(power_commands)"
if show_for_keys; then
    key Right Escape
    if wait_until 5 hidden; then
        sleep 3  # past the 2 s a waiting choice would take
        if [ "$(power_commands)" = "$commands_before" ] && ! ended "$tmp/first.status"; then
            pass "Escape hid the panel and dropped the choice waiting; the program runs on"
        else
            fail "after Escape: power commands $commands_before then $(power_commands), program status '$(cat "$tmp/first.status" 2>/dev/null)'"
        fi
    else
        fail "Escape did not hide the shown panel"
    fi
else
    fail "the panel did not show again after its idle hide"
fi
if show_for_keys; then
    key Right alt+F4
    if wait_until 5 hidden && wait_until 5 power_logged "command 0x00030922 0x00000000 mode 3 active" &&
        ! ended "$tmp/first.status"; then
        pass "Alt+F4 hid the panel and applied the choice waiting (Quiet Office); the program runs on"
    else
        fail "Alt+F4: the panel is $(map_state "$panel"), program status '$(cat "$tmp/first.status" 2>/dev/null)'," \
             "the power manager's log: $(tail -n 2 "$power_log" 2>/dev/null | tr '\n' ';')"
    fi
    if show_for_keys; then pass "after Alt+F4 the toggle shows the panel again"; else fail "after Alt+F4 the toggle did not show the panel"; fi
    # Entertainment again, which the run below expects: Left, then Enter
    # applies it at once.
    entertainment_chosen() { [ "$(grep -c '^command 0x00020922 0x00000000 mode 2 active' "$power_log")" -ge 2 ]; }
    key Left Return
    # The on-screen display the switch shows goes again before the run goes on.
    osd_came_and_went() { wait_until 3 osd_shown; wait_until 6 osd_hidden; }
    if wait_until 5 hidden && wait_until 5 entertainment_chosen && osd_came_and_went; then
        pass "Left and Enter applied Entertainment at once and hid the panel"
    else
        fail "Left and Enter: the panel is $(map_state "$panel"), the power manager's log: $(tail -n 2 "$power_log" 2>/dev/null | tr '\n' ';')"
    fi
else
    fail "the panel did not show again after Escape"
fi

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

# ---- the late paint after a show ----------------------------------------------

# Showing erases the panel's background at once (WM_ERASEBKGND from the
# window's move to the front) while the WM_PAINT that draws it comes later;
# answered by the dialog's default, the erase fills the panel with the
# dialog's colour and Wine may show that frame meanwhile. The panel answers
# the erase itself. A panel run with Wine's message trace shows it: each
# erase of the panel returns non-zero without the default processing
# (DefWindowProc, or the WM_CTLCOLORDLG with which the dialog asks its colour;
# the default returns 1 too, so the result alone does not tell them apart).
erase_answers() {  # TRACE: "RESULT own" or "RESULT default", an erase of the panel a line
    awk '
        /L"Quellpad" +\[0014\] WM_ERASEBKGND sent/ { thread = substr($0, 1, index($0, ":")); inside = 1; by_default = 0; next }
        !inside || index($0, thread) != 1 { next }
        /L"Quellpad" +\[0014\] WM_ERASEBKGND returned/ { print $NF, (by_default ? "default" : "own"); inside = 0; next }
        /DefWindowProc|WM_CTLCOLORDLG/ { by_default = 1 }
    ' "$1"
}
WINEDEBUG=-all,trace+message background_log=messages.log start_program "$tmp/traced.status"
if wait_until 60 panel_exists; then
    panel="$(panel_window)"
    ctl toggle
    wait_until 10 shown && wait_until 5 opaque
    ctl quit
    wait_until 30 ended "$tmp/traced.status" && wait_until 10 panel_gone
    answers="$(erase_answers "$tmp/messages.log" | sort | uniq -c | awk '{printf "%s%d x %s %s", (NR > 1 ? ", " : ""), $1, $2, $3}')"
    if [ -n "$answers" ] && ! erase_answers "$tmp/messages.log" | grep -qv '^0*[1-9a-f][0-9a-f]* own$'; then
        pass "at a show the panel answers WM_ERASEBKGND itself, non-zero ($answers): no frame of the dialog's colour"
    else
        fail "at a show WM_ERASEBKGND to the panel: ${answers:-never sent} (own: the panel's answer; default: the dialog erased it)"
    fi
else
    fail "quellpad.exe with the message trace made no panel window"
fi

# ---- the display service ------------------------------------------------------

# Registered per machine, as an installer does; the panel then offers the
# resolution buttons and switches through the service.
service_key='HKLM\Software\Classes\CLSID\{7160A13D-73DA-4CEA-95B9-37356478588A}\InprocServer32'
run_wine regsvr32 /s "$exe_dir/quellpad-display-service.dll" >/dev/null 2>&1
status=$?
threading="$(reg_value "$service_key" ThreadingModel)"
if [ $status -eq 0 ] && [ "$threading" = Both ]; then
    pass "regsvr32 registered the display service per machine, ThreadingModel Both"
else
    fail "regsvr32 exited $status, ThreadingModel '$threading'"
fi

# Bad input reaching the companions changes nothing and is answered as such.
# One probe process asks everything (a Wine start is slow); one answer a line.
probe_cases=(
    "a record of 51 bytes|hr 0x80070057|setmode 51 800 600 60 32"
    "a record of 53 bytes|hr 0x80070057|setmode 53 800 600 60 32"
    "no record|hr 0x80070057|setmode-null"
    "a width of 100|hr 0x80070057|setmode 52 100 600 60 32"
    "a height of 70000|hr 0x80070057|setmode 52 800 70000 60 32"
    "a depth of 7|hr 0x80070057|setmode 52 800 600 60 7"
    "a refresh rate of 1000 Hz|hr 0x80070057|setmode 52 800 600 1000 32"
    "1280x1024, a mode the screen does not have|hr 0x80004005 status -2|setmode 52 1280 1024 60 32"
    "slot 3|hr 0x80004001|slot 3"
    "slot 40|hr 0x80004001|slot 40"
    "DllCanUnloadNow with an object, a lock, neither|object+lock 0x00000001 lock 0x00000001 none 0x00000000|unload $exe_dir/quellpad-display-service.dll"
)
probe_args=()
for case in "${probe_cases[@]}"; do
    [ ${#probe_args[@]} -gt 0 ] && probe_args+=(+)
    read -r -a words <<<"${case##*|}"
    probe_args+=("${words[@]}")
done
mapfile -t answers < <(probe "${probe_args[@]}")
for i in "${!probe_cases[@]}"; do
    IFS='|' read -r what expected _ <<<"${probe_cases[$i]}"
    answer="${answers[$i]:-}"
    if [[ "$answer" == "$expected"* ]]; then pass "$what: $answer"; else fail "$what: '$answer' (expected '$expected')"; fi
done
if screen_is 1024x600; then pass "after the bad records the screen is still 1024x600"; else fail "after the bad records the screen is $(current_size)"; fi

# Commands neither companion knows: unknown modes and steps, a control's
# notification, the OSD's command sent to the power manager and the power
# manager's to the OSD.
scheme_before="$(active_scheme)"
ignored_before=$(grep -c " ignored$" "$power_log" 2>/dev/null)
probe post OHMBERRY OhmBerry 0x00050922 0 + post OHMBERRY OhmBerry 0x00000922 0 + post OHMBERRY OhmBerry 32968 0 + \
      post OHMBERRY OhmBerry 32977 0 + post OHMBERRY OhmBerry 0x00020922 7 + post OHMBERRY OhmBerry 0x0005006c 0 + \
      post CNewOsd VAVAVA2 0x0004006c 0 + post CNewOsd VAVAVA2 0x00020922 0 + post CNewOsd VAVAVA2 0x0009006c 0 >/dev/null
nine_ignored() { [ $(($(grep -c " ignored$" "$power_log" 2>/dev/null) - ${ignored_before:-0})) -eq 9 ]; }
if wait_until 10 nine_ignored && [ "$(active_scheme)" = "$scheme_before" ] && osd_hidden; then
    pass "nine unknown commands and modes ignored: the scheme stays, the display stays hidden"
else
    fail "unknown commands: $(($(grep -c " ignored$" "$power_log" 2>/dev/null) - ${ignored_before:-0})) of 9 logged as ignored," \
         "scheme '$(active_scheme)' (was '$scheme_before'), display $(osd_state)"
fi

start_program "$tmp/live.status"
if wait_until 60 panel_exists; then
    panel="$(panel_window)"
    ctl toggle
    wait_until 10 shown && wait_until 5 opaque
    sleep 0.3
    panel_shot "$out/wine-panel-live.png"
    region_differs() {  # GEOMETRY: that part of the live picture differs from the first one
        local peak
        peak="$(peak_difference "$out/wine-panel-live.png[$1]" "$out/wine-panel.png[$1]")"
        [ -n "$peak" ] && [ "$peak" -gt 0 ]
    }
    if region_differs 562x73+198+168; then
        pass "with the display service the resolution buttons are enabled"
    else
        fail "with the display service the resolution buttons look as without it"
    fi
    # Started afresh, the panel knows the mode only from the active scheme.
    if region_differs 278x70+198+251 && region_differs 278x70+481+251; then
        pass "the new panel highlights Entertainment, read back from the active scheme"
    else
        fail "the new panel does not highlight Entertainment (see wine-panel-live.png)"
    fi
else
    fail "quellpad.exe made no panel window with the display service registered"
fi

# Real clicks on the resolution buttons, where the panel is on the X screen.
# A switch to a smaller mode must leave the whole panel on the screen at once
# (its geometry as X has it), so the 1024x600 button that switches back can
# be clicked; the panel keeps its new place when the screen grows again.
panel_inside() {  # SIZE: the panel wholly inside a screen of that size
    local x y w h
    read -r x y w h <<<"$(panel_geometry)"
    [ -n "$h" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "${1%x*}" ] && [ $((y + h)) -le "${1#*x}" ]
}
small_mode() {  # SIZE BUTTON_X MODE: switch to it, the panel whole, then back by the 1024x600 button
    follow_panel
    click_panel "$2" 204
    if wait_until 10 screen_is "$1"; then
        pass "a click on $1 switched the X screen to $(current_size)"
    else
        fail "after a click on $1 the X screen is $(current_size)"
    fi
    if wait_until 3 panel_inside "$1"; then
        pass "on $1 the panel is whole on the screen at once, at $(panel_geometry | awk '{print $1 "," $2}')"
    else
        fail "on $1 the panel's window ($(panel_geometry)) runs off the screen"
    fi
    value="$(reg_value 'HKCU\Software\Brivanta' LastDispMode)"
    if [ "$value" = "0x$3" ]; then pass "LastDispMode $3 stored"; else fail "after $1 LastDispMode is '$value'"; fi
    import -window root "$out/wine-screen-$1.png" 2>>"$tmp/import.log"
    follow_panel
    click_panel 667 204
    if wait_until 10 screen_is 1024x600; then
        pass "a click on 1024x600 switched the X screen back to $(current_size)"
    else
        fail "after a click on 1024x600 the X screen is $(current_size)"
    fi
    value="$(reg_value 'HKCU\Software\Brivanta' LastDispMode)"
    if [ "$value" = 0x3 ]; then pass "LastDispMode 3 stored"; else fail "after 1024x600 LastDispMode is '$value'"; fi
    if panel_inside 1024x600; then
        pass "back on 1024x600 the panel stays where it was moved, at $(panel_geometry | awk '{print $1 "," $2}')"
    else
        fail "back on 1024x600 the panel's window is at $(panel_geometry)"
    fi
}
small_mode 800x600 478 2
small_mode 800x480 290 1
follow_panel

# A click on Battery Saving: the power manager makes its scheme active and
# the display names it; at the next show the panel reads the mode back from
# the active scheme (a failed read would highlight High Performance again).
battery_scheme=df011ed9-9131-49b9-8090-46963cfb65ce
region_of() {  # PICTURE GEOMETRY OTHER: same part of both pictures identical
    same_picture "$1[$2]" "$3[$2]"
}
click_panel 620 362
if wait_until 10 osd_shown && wait_until 6 osd_hidden && power_logged "osd 0x0008006c 0x[0-9a-f]* shows Battery Saving Mode"; then
    pass "a click on Battery Saving: the on-screen display showed Battery Saving Mode and hid again"
else
    fail "a click on Battery Saving: the on-screen display is $(osd_state), its log: $(grep osd "$power_log" | tail -n 1)"
fi
scheme="$(active_scheme)"
if [ "$scheme" = "$battery_scheme" ]; then pass "the active scheme is Battery Saving's ($scheme)"; else fail "after Battery Saving the active scheme is '$scheme'"; fi
if ctl toggle && wait_until 10 hidden && ctl toggle && wait_until 10 shown && wait_until 5 opaque; then
    sleep 0.3
    panel_shot "$out/wine-panel-battery.png"
    if region_of "$out/wine-panel-battery.png" 278x70+198+251 "$out/wine-panel-live.png" &&
       ! region_of "$out/wine-panel-battery.png" 278x70+481+327 "$out/wine-panel-live.png"; then
        pass "shown again, the panel highlights Battery Saving, read back from the scheme"
    else
        fail "shown again, the panel does not highlight Battery Saving alone (see wine-panel-battery.png)"
    fi
else
    fail "after the bad input the panel no longer hides and shows on quellpadctl toggle"
fi

# The wheel over the power row (Battery Saving highlighted): a notch towards
# the user (X button 5) steps it as Left does, to Quiet Office, whose
# highlight shows at once and which the power manager makes active 2 s later.
quiet_office_scheme=8833ff12-feee-4f7d-8a41-af7dda3afae6
after_wheel() { panel_shot "$tmp/wheel.png" && ! same_picture "$tmp/wheel.png" "$out/wine-panel-battery.png"; }
if shown; then
    timeout 5 xdotool windowfocus "$panel" 2>/dev/null
    timeout 5 xdotool mousemove $((panel_left + 300)) $((panel_top + 290)) click 5
    if wait_until 3 after_wheel; then
        cp "$tmp/wheel.png" "$out/wine-after-wheel.png"
        pass "a wheel notch over the power row moved its highlight"
    else
        fail "a wheel notch over the power row changed nothing on the panel within 3 s"
    fi
    quiet_office() { [ "$(active_scheme)" = "$quiet_office_scheme" ]; }
    if wait_until 6 quiet_office; then
        pass "2 s after the notch the active scheme is Quiet Office's"
    else
        fail "after a wheel notch over the power row the active scheme is '$(active_scheme)'"
    fi
else
    fail "the panel was not shown for the wheel"
fi

quit_and_check "$tmp/live.status" "the program with the display service"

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

# ---- a screen reader's view -------------------------------------------------------

# A test-only client in a process of its own (wine-test/accessibility-client.exe)
# takes the panel's accessible object through AccessibleObjectFromWindow,
# prints the tree and listens to the panel's WinEvents while the panel shows
# and Down and Right are pressed; it checks the names, the states and the
# events' order itself. Its output is kept as accessibility-client.log.
a11y_client="$exe_dir/wine-test/accessibility-client.exe"
a11y_log="$tmp/accessibility-client.log"
start_program "$tmp/a11y.status"
if [ ! -f "$a11y_client" ]; then
    fail "wine-test/accessibility-client.exe was not built"
elif wait_until 60 panel_exists; then
    panel="$(panel_window)"
    (run_wine "$a11y_client" 25 >"$a11y_log"; echo $? >"$tmp/a11y-client.status") &
    if wait_until 60 grep -q '^listening' "$a11y_log"; then
        ctl toggle
        wait_until 10 shown && wait_until 5 opaque
        sleep 1  # the client reads each event's node as it comes
        timeout 5 xdotool windowfocus "$panel" 2>/dev/null
        key Down
        sleep 1
        key Right
    fi
    wait_until 60 ended "$tmp/a11y-client.status"
    tr -d '\r' <"$a11y_log" >"$out/accessibility-client.log"
    if [ "$(cat "$tmp/a11y-client.status" 2>/dev/null)" = 0 ]; then
        pass "a screen reader's view from another process: $(grep -c '^node' "$out/accessibility-client.log") nodes," \
             "$(grep -c '^event' "$out/accessibility-client.log") events, $(grep -c '^ok' "$out/accessibility-client.log") checks held"
    else
        fail "the accessibility client (status '$(cat "$tmp/a11y-client.status" 2>/dev/null)'):" \
             "$(grep -E '^FAIL' "$out/accessibility-client.log" | tr '\n' ';')"
    fi
    quit_and_check "$tmp/a11y.status" "the program read by the accessibility client"
else
    fail "quellpad.exe made no panel window for the accessibility client"
fi

# ---- the companions end ---------------------------------------------------------

run_wine regsvr32 /u /s "$exe_dir/quellpad-display-service.dll" >/dev/null 2>&1
status=$?
if [ $status -eq 0 ] && [ -z "$(reg_value "$service_key" ThreadingModel)" ]; then
    pass "regsvr32 /u removed the display service's class"
else
    fail "regsvr32 /u exited $status, ThreadingModel '$(reg_value "$service_key" ThreadingModel)'"
fi

background_limit=60 start_background "$tmp/hotkey.status" "$exe_dir/quellpad-hotkey.exe"
hotkey_exists() { xdotool search --name '^QuellpadHotkey$' >/dev/null 2>&1; }
if wait_until 30 hotkey_exists; then
    run_wine "$exe_dir/quellpad-hotkey.exe" >/dev/null 2>&1
    status=$?
    if [ $status -eq 1 ]; then pass "a second quellpad-hotkey exits 1"; else fail "a second quellpad-hotkey exited $status"; fi
    run_wine "$exe_dir/quellpad-hotkey.exe" quit >/dev/null 2>&1
    if wait_until 20 ended "$tmp/hotkey.status" && [ "$(cat "$tmp/hotkey.status")" = 0 ]; then
        pass "quellpad-hotkey quit ends it with status 0"
    else
        fail "quellpad-hotkey quit: status '$(cat "$tmp/hotkey.status" 2>/dev/null)'"
    fi
else
    fail "quellpad-hotkey made no window"
fi

# ---- the hot-key service's notification-area icon ---------------------------

# With no desktop of its own Wine shows the icons in a stand-alone tray
# window, mapped only while it holds one; ours is its first, at its bottom
# left. The callback message, posted, stands in for a click where the place is
# not known: the menu opens at the pointer.
icon_log="$tmp/hotkey-icon.log"
post_message="$exe_dir/post-message.exe"
tray_window() { xdotool search --name '^Wine System Tray$' 2>/dev/null | head -n 1; }
tray_shown() { local id; id="$(tray_window)"; [ -n "$id" ] && [ "$(map_state "$id")" = IsViewable ]; }
tray_empty() { ! tray_shown; }
click_icon() {  # BUTTON
    local X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN=0 WINDOW=0
    eval "$(xdotool getwindowgeometry --shell "$(tray_window)")"
    timeout 5 xdotool mousemove $((X + 10)) $((Y + HEIGHT - 10)) click "$1"
}
icon_logged() { [ "$(cat "$icon_log" 2>/dev/null | grep -c "^$1\$")" -ge "${2:-1}" ]; }  # LINE [TIMES]
post_to_hotkey() { run_wine "$post_message" QuellpadHotkey QuellpadHotkey "$@" >/dev/null; }  # MSG WPARAM LPARAM
menu_window() {
    local id
    for id in $(xdotool search --class '^quellpad-hotkey\.exe$' 2>/dev/null); do
        if [ "$(map_state "$id")" = IsViewable ]; then echo "$id"; return; fi
    done
}
menu_open() { [ -n "$(menu_window)" ]; }
choose_item() {  # N: clicks the open menu's item N of its 4
    # shellcheck disable=SC2034  # all that the geometry below sets, kept local
    local X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN=0 WINDOW=0
    wait_until 10 menu_open || return 1
    eval "$(xdotool getwindowgeometry --shell "$(menu_window)")"
    timeout 5 xdotool mousemove $((X + 20)) $((Y + (2 * $1 - 1) * HEIGHT / 8)) click 1
}
[ -f "$post_message" ] || fail "no post-message.exe in $exe_dir"
start_program "$tmp/icon-panel.status"
wait_until 60 panel_exists || fail "no panel for the icon's checks"
panel="$(panel_window)"
background_limit=120 start_background "$tmp/hotkey-icon.status" "$exe_dir/quellpad-hotkey.exe" --log "$icon_log"
if wait_until 30 icon_logged "icon added version 3, 16 px" && wait_until 10 tray_shown; then
    sleep 0.5
    import -window root -crop 200x60+0+0 +repage "$out/wine-tray-icon.png" 2>>"$tmp/import.log"
    pass "quellpad-hotkey added its icon (callbacks of version 3) and Wine's tray shows it"
else
    fail "quellpad-hotkey's icon: log '$(tr '\n' ' ' <"$icon_log" 2>/dev/null)', tray window shown: $(tray_shown && echo yes || echo no)"
fi
click_icon 1
if wait_until 10 shown && icon_logged "toggle posted" 1; then pass "a click on the icon shows the panel"; else fail "a click on the icon: the panel is $(map_state "$panel")"; fi
post_to_hotkey $((0x8001)) 1 $((0x400))  # the icon's callback: NIN_SELECT
if wait_until 3 hidden && icon_logged "toggle posted" 2; then pass "the icon's callback hides the panel"; else fail "the icon's callback: the panel is $(map_state "$panel")"; fi
post_to_hotkey $((0x8001)) 1 $((0x7B))  # WM_CONTEXTMENU, as from the menu key
choose_item 3
if wait_until 10 icon_logged "icon removed" && wait_until 5 tray_empty &&
   [ "$(reg_value 'HKCU\Software\Quellpad' HideTrayIcon)" = 0x1 ]; then
    pass "\"Hide this icon\" takes the icon away and remembers it"
else
    fail "\"Hide this icon\": log '$(tr '\n' ' ' <"$icon_log")', HideTrayIcon '$(reg_value 'HKCU\Software\Quellpad' HideTrayIcon)'"
fi
run_wine "$exe_dir/quellpad-hotkey.exe" --show-icon >/dev/null 2>&1
status=$?
if [ $status -eq 0 ] && wait_until 10 icon_logged "icon added version 3, 16 px" 2 && wait_until 10 tray_shown &&
   [ -z "$(reg_value 'HKCU\Software\Quellpad' HideTrayIcon)" ]; then
    pass "quellpad-hotkey --show-icon brings the icon back and exits 0"
else
    fail "quellpad-hotkey --show-icon: status $status, log '$(tr '\n' ' ' <"$icon_log")'"
fi
click_icon 3
choose_item 4
if wait_until 20 ended "$tmp/hotkey-icon.status" && wait_until 20 ended "$tmp/icon-panel.status" &&
   [ "$(cat "$tmp/hotkey-icon.status")" = 0 ] && [ "$(cat "$tmp/icon-panel.status")" = 0 ] && wait_until 10 panel_gone &&
   wait_until 5 tray_empty; then
    pass "\"Exit\" on the icon's menu ends the panel and the service with status 0, and the icon goes"
else
    fail "\"Exit\": service status '$(cat "$tmp/hotkey-icon.status" 2>/dev/null)', panel status '$(cat "$tmp/icon-panel.status" 2>/dev/null)'"
fi

run_wine "$exe_dir/quellpad-power.exe" quit >/dev/null 2>&1
if wait_until 20 ended "$tmp/power.status" && [ "$(cat "$tmp/power.status")" = 0 ] && [ "$(power_count)" -eq 0 ]; then
    pass "quellpad-power quit ends it with status 0"
else
    fail "quellpad-power quit: status '$(cat "$tmp/power.status" 2>/dev/null)'"
fi

check_kept_screens
finish
