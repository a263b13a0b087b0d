#!/usr/bin/env bash
# Runs the real x86_64 program under 64-bit Wine on a virtual X display and
# checks what Wine can show of it:
#
#   scripts/wine-run.sh [EXE_DIR] [OUT_DIR]
#
# EXE_DIR holds quellpad.exe, quellpadctl.exe, the companions
# (quellpad-power.exe, quellpad-hotkey.exe, quellpad-display-service.dll) and
# the test-only wine-test/powrprof.dll and wine-test/companion-probe.exe
# (default build-win-x86_64); screenshots and, on failure, the logs go to
# OUT_DIR (default EXE_DIR/wine-run). Exits 0 when every check passed, 1 when
# one failed and 77 when this machine cannot run it (no wine64, Xvfb, xdotool,
# xrandr, xprop or ImageMagick, or no executables).
#
# The notebook Wine offers: Windows of the 6.x line (the program runs in Vista
# mode), no hot-key ACPI device, our power manager with its on-screen display,
# and one audio endpoint because ALSA is given a silent default device. Wine's
# PowrProf only pretends, so the prefix gets the test-only powrprof.dll, which
# keeps the power schemes in the registry. First without the display service:
# the screenshot of the shown panel is compared with the host build's golden
# image of that state (tests/golden/vista_volume_and_power_manager.png). Then
# with it, registered by regsvr32: the resolution buttons switch the X screen.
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

# ---- can this machine run it? ----------------------------------------------

missing=()
[ -x "$wine" ] || missing+=("$wine (Debian package wine64)")
[ -x "$wineserver" ] || missing+=("$wineserver (wine64)")
for tool in Xvfb xrandr xdotool xprop xwininfo import compare; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
for program in quellpad.exe quellpadctl.exe quellpad-power.exe quellpad-hotkey.exe quellpad-display-service.dll \
               wine-test/powrprof.dll wine-test/companion-probe.exe; do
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

# Wine's PowrProf pretends; ours keeps the schemes. Wine takes a native
# powrprof.dll only when told to, and only from the system folder.
cp "$exe_dir/wine-test/powrprof.dll" "$WINEPREFIX/drive_c/windows/system32/powrprof.dll"
export WINEDLLOVERRIDES="mscoree,mshtml=;powrprof=n,b"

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

# ---- the power manager and its on-screen display ---------------------------

mkdir -p "$tmp/power"
power_log="$tmp/power/power.log"
(cd "$tmp/power" && timeout 900 "$wine" "$exe_dir/quellpad-power.exe" --log power.log >>"$tmp/power.log" 2>&1; echo $? >"$tmp/power.status") &
background_pids+=($!)
power_count() { xdotool search --name '^OhmBerry$' 2>/dev/null | grep -c .; }
power_exists() { [ "$(power_count)" -ge 1 ]; }
osd_window() { xdotool search --name '^VAVAVA2$' 2>/dev/null | head -n 1; }
osd_state() { local id; id="$(osd_window)"; [ -n "$id" ] && map_state "$id"; }
osd_shown() { [ "$(osd_state)" = IsViewable ]; }
osd_hidden() { [ "$(osd_state)" = IsUnMapped ]; }
power_logged() { grep -q "^$1" "$power_log" 2>/dev/null; }
schemes_key='HKLM\SYSTEM\CurrentControlSet\Control\Power\User\PowerSchemes'
active_scheme() { reg_value "$schemes_key" ActivePowerScheme; }
probe() { run_wine "$exe_dir/wine-test/companion-probe.exe" "$@" | tr -d '\r'; }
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
    panel="$(panel_window | head -n 1)"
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

# Real clicks on the resolution buttons (the panel at 124,96 on the screen).
click_panel() { timeout 5 xdotool mousemove $((124 + $1)) $((96 + $2)) click 1; }
click_panel 478 204
if wait_until 10 screen_is 800x600; then
    pass "a click on 800x600 switched the X screen to $(current_size)"
else
    fail "after a click on 800x600 the X screen is $(current_size)"
fi
value="$(reg_value 'HKCU\Software\Brivanta' LastDispMode)"
if [ "$value" = 0x2 ]; then pass "LastDispMode 2 stored"; else fail "after 800x600 LastDispMode is '$value'"; fi
import -window root "$out/wine-screen-800x600.png" 2>>"$tmp/import.log"
click_panel 667 204
if wait_until 10 screen_is 1024x600; then
    pass "a click on 1024x600 switched the X screen back to $(current_size)"
else
    fail "after a click on 1024x600 the X screen is $(current_size)"
fi
value="$(reg_value 'HKCU\Software\Brivanta' LastDispMode)"
if [ "$value" = 0x3 ]; then pass "LastDispMode 3 stored"; else fail "after 1024x600 LastDispMode is '$value'"; fi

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
    timeout 5 xdotool mousemove $((124 + 300)) $((96 + 290)) click 5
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

# ---- the companions end ---------------------------------------------------------

run_wine regsvr32 /u /s "$exe_dir/quellpad-display-service.dll" >/dev/null 2>&1
status=$?
if [ $status -eq 0 ] && [ -z "$(reg_value "$service_key" ThreadingModel)" ]; then
    pass "regsvr32 /u removed the display service's class"
else
    fail "regsvr32 /u exited $status, ThreadingModel '$(reg_value "$service_key" ThreadingModel)'"
fi

(cd "$tmp" && timeout 60 "$wine" "$exe_dir/quellpad-hotkey.exe" >>"$tmp/hotkey.log" 2>&1; echo $? >"$tmp/hotkey.status") &
background_pids+=($!)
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
run_wine "$exe_dir/quellpad-power.exe" quit >/dev/null 2>&1
if wait_until 20 ended "$tmp/power.status" && [ "$(cat "$tmp/power.status")" = 0 ] && [ "$(power_count)" -eq 0 ]; then
    pass "quellpad-power quit ends it with status 0"
else
    fail "quellpad-power quit: status '$(cat "$tmp/power.status" 2>/dev/null)'"
fi

note "done: $failures failed"
[ $failures -eq 0 ]
