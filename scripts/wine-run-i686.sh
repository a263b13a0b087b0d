#!/usr/bin/env bash
# Runs the shipped 32-bit program under 32-bit Wine on a virtual X display and
# checks it end to end, the display service's SetMode included:
#
#   scripts/wine-run-i686.sh [I686_DIR] [X64_DIR] [OUT_DIR]
#
# I686_DIR holds quellpad.exe and quellpad-display-service.dll (default
# build-win-i686); X64_DIR the 64-bit quellpadctl.exe and quellpad-power.exe
# (default build-win-x86_64); screenshots and, on failure, the logs go to
# OUT_DIR (default I686_DIR/wine-run). Exits 0 when every check passed, 1 when
# one failed and 77 when this machine cannot run it.
#
# This kernel does not run 32-bit code, so the 32-bit Wine loader runs under
# qemu's user-mode emulation, in a 64-bit prefix whose syswow64 holds Wine's
# 32-bit DLLs. Starting a 32-bit process that way costs about a minute of CPU,
# so the run starts exactly one: quellpad.exe. Everything else is 64-bit and
# talks to it across architectures: quellpadctl posts it its messages, the
# power manager (quellpad-power) is the one it finds, and the display service is
# registered by writing its keys into the registry's 32-bit view with the
# 64-bit reg.exe (the 32-bit regsvr32 would be a second 32-bit start).
#
# The checks: the program starts hidden; quellpadctl toggle shows it, and its
# picture equals the host build's golden image of the state Wine offers
# (tests/golden/vista_volume_and_power_manager.png: no display service yet, so
# the resolution buttons are disabled); with the display service registered,
# the next show enables them, and a click on 800x600 switches the X screen
# through the DLL's SetMode (slot 41, __stdcall) and stores LastDispMode 2;
# quellpadctl quit ends the program with status 0.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
absolute() { (cd "$1" 2>/dev/null && pwd) || echo "$1"; }
i686_dir="$(absolute "${1:-$root/build-win-i686}")"
x64_dir="$(absolute "${2:-$root/build-win-x86_64}")"
out="${3:-$i686_dir/wine-run}"
golden="$root/tests/golden/vista_volume_and_power_manager.png"
wine64="${WINE64:-/usr/lib/wine/wine64}"
wine32="${WINE32:-/usr/lib/wine/wine}"
wineserver="${WINESERVER:-/usr/lib/wine/wineserver}"
qemu="${QEMU_I386:-qemu-i386}"
wine32_dlls="${WINE32_DLLS:-/usr/lib/i386-linux-gnu/wine/i386-windows}"
tolerance="${WINE_RUN_TOLERANCE:-3}"
# Emulated, the 32-bit start takes about a minute of CPU: a minute or two of
# wall time on two idle cores, but up to a quarter of an hour when a dozen
# compilers share them. Every wait on the 32-bit program is generous.
slow="${WINE32_START_LIMIT:-1200}"
panel_crop="776x408+124+96"
display_service_class='{7160A13D-73DA-4CEA-95B9-37356478588A}'

started=$SECONDS
note() { printf 'wine-run-i686 [%3d s] %s\n' "$((SECONDS - started))" "$*"; }
failures=0
pass() { note "ok    $*"; }
fail() { note "FAIL  $*"; failures=$((failures + 1)); }

# ---- can this machine run it? ----------------------------------------------

missing=()
for program in "$wine64" "$wine32" "$wineserver"; do
    [ -x "$program" ] || missing+=("$program")
done
[ -d "$wine32_dlls" ] || missing+=("$wine32_dlls (wine32:i386)")
# Without XRandR the 32-bit X11 driver knows only the current display mode.
[ -e /usr/lib/i386-linux-gnu/libXrandr.so.2 ] || missing+=("libXrandr.so.2 (libxrandr2:i386)")
for tool in "$qemu" Xvfb xrandr xdotool xwininfo xprop import compare; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
for file in "$i686_dir/quellpad.exe" "$i686_dir/quellpad-display-service.dll" \
            "$x64_dir/quellpadctl.exe" "$x64_dir/quellpad-power.exe"; do
    [ -f "$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -gt 0 ]; then
    note "cannot run the 32-bit program here, missing: ${missing[*]} (make bootstrap, make win)"
    exit 77
fi

mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/*.png "$out"/*.log

# ---- clean-up, whatever happens ----------------------------------------------

tmp="$(mktemp -d "${TMPDIR:-/tmp}/quellpad-wine32.XXXXXX")"
xvfb_pid=""
background_pids=()

cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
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

# Polls COMMAND every 0.2 s until it succeeds; fails after SECONDS.
wait_until() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.2
    done
}

run_wine64() { timeout "${WINE_TIMEOUT:-60}" "$wine64" "$@" 2>>"$tmp/wine.log"; }

# ---- the X display ---------------------------------------------------------------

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

# ---- the Wine prefix: 64-bit, with the 32-bit DLLs ---------------------------------

export WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# A silent ALSA default device gives Wine one audio endpoint, as in the
# picture of the golden image.
export XDG_CONFIG_HOME="$tmp/config"
mkdir -p "$XDG_CONFIG_HOME/alsa"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$XDG_CONFIG_HOME/alsa/asoundrc"

# A 32-bit-only prefix does not start under the emulation; a 64-bit one does.
# Its wineboot cannot run the 32-bit half of the set-up (no 32-bit loader is
# reachable yet), so the 32-bit DLLs are linked into syswow64 afterwards.
if ! WINE_TIMEOUT=300 run_wine64 wineboot -u >/dev/null ||
   ! run_wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null; then
    fail "could not make the Wine prefix"
    exit 1
fi
syswow64="$WINEPREFIX/drive_c/windows/syswow64"
mkdir -p "$syswow64"
ln -sf "$wine32_dlls"/* "$syswow64"/
note "Wine prefix made, $(ls "$syswow64" | wc -l) 32-bit DLLs in syswow64"

# wineboot registers Wine's COM classes only in the 64-bit view; the panel's
# audio endpoint back-end needs the device enumerator in the 32-bit one.
if ! run_wine64 reg add 'HKLM\Software\Classes\CLSID\{BCDE0395-E52F-467C-8E3D-C4579291692E}\InprocServer32' \
        /ve /d 'C:\windows\system32\mmdevapi.dll' /f /reg:32 >/dev/null ||
   ! run_wine64 reg add 'HKLM\Software\Classes\CLSID\{BCDE0395-E52F-467C-8E3D-C4579291692E}\InprocServer32' \
        /v ThreadingModel /d Both /f /reg:32 >/dev/null; then
    fail "could not register the audio device enumerator for 32-bit programs"
fi

# The 32-bit loader under qemu. Debian ships no preloader, so the loader must
# not try to re-execute itself through one.
cat >"$tmp/wine32" <<EOF
#!/bin/sh
exec "$qemu" -L / "$wine32" "\$@"
EOF
chmod +x "$tmp/wine32"
export WINELOADER="$tmp/wine32" WINELOADERNOEXEC=1

# ---- helpers ---------------------------------------------------------------------

panel_window() { xdotool search --name '^Quellpad$' 2>/dev/null; }
panel_count() { panel_window | grep -c .; }
panel_exists() { [ "$(panel_count)" -ge 1 ]; }
map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Map State: //p'; }
shown() { [ "$(map_state "$panel")" = IsViewable ]; }
hidden() { [ "$(map_state "$panel")" = IsUnMapped ]; }
opaque() { xprop -id "$panel" _NET_WM_WINDOW_OPACITY 2>/dev/null | grep -q 'not found'; }
panel_shot() { import -window root -crop "$panel_crop" +repage "$1" 2>>"$tmp/import.log"; }
peak_difference() {
    compare -metric PAE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' |
        awk '{printf "%d\n", $1 * 255 + 0.5}'
}
reg_value() {  # KEY NAME: the value's data as reg prints it
    run_wine64 reg query "$1" /v "$2" | tr -d '\r' | awk -v name="$2" '$1 == name {print $3}'
}
ctl() { run_wine64 "$x64_dir/quellpadctl.exe" "$@" >/dev/null; }
ended() { [ -s "$tmp/quellpad.status" ]; }
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# ---- the power manager (64-bit) ----------------------------------------------------

mkdir -p "$tmp/power"
(cd "$tmp/power" && timeout 2400 "$wine64" "$x64_dir/quellpad-power.exe" --log power.log >>"$tmp/power.log" 2>&1) &
background_pids+=($!)
power_exists() { xdotool search --name '^OhmBerry$' >/dev/null 2>&1; }
if wait_until 60 power_exists; then
    note "power manager running"
else
    fail "the power manager did not start"
fi

# ---- the 32-bit program ----------------------------------------------------------

note "starting the 32-bit quellpad.exe under qemu (a minute or more)"
(cd "$tmp" && WINEDEBUG="${WINE32_DEBUG:--all}" timeout 2400 "$tmp/wine32" "$i686_dir/quellpad.exe" >>"$tmp/quellpad.log" 2>&1
 echo $? >"$tmp/quellpad.status") &
background_pids+=($!)
if wait_until "$slow" panel_exists; then
    panel="$(panel_window | head -n 1)"
    pass "the 32-bit quellpad.exe started: panel window $panel"
else
    fail "the 32-bit quellpad.exe made no panel window in $slow s (status '$(cat "$tmp/quellpad.status" 2>/dev/null)')"
    exit 1
fi
if wait_until 5 hidden; then pass "the panel stays hidden until the first toggle"; else fail "the panel shows before any toggle"; fi

# ---- show: the picture Wine offers ---------------------------------------------

ctl toggle || fail "quellpadctl toggle exited $?"
if wait_until 60 shown && wait_until 60 opaque; then
    pass "the 64-bit quellpadctl toggle shows the 32-bit panel at alpha 255"
else
    fail "the panel did not show at alpha 255 after quellpadctl toggle"
fi
panel_shot "$out/wine32-panel.png"
peak="$(peak_difference "$out/wine32-panel.png" "$golden")"
if [ -n "$peak" ] && [ "$peak" -le "$tolerance" ]; then
    pass "the shown panel matches $(basename "$golden") (largest channel difference $peak)"
else
    compare "$out/wine32-panel.png" "$golden" "$out/wine32-panel-diff.png" 2>/dev/null
    fail "the shown panel differs from $(basename "$golden") by ${peak:-?} (see $out/wine32-panel-diff.png)"
fi
# Five seconds without input (the emulation may already have used them).
if wait_until 60 hidden; then pass "the idle panel hid itself"; else fail "the idle panel stayed shown"; fi

# ---- the display service: registered, then a resolution button -------------------

# Per machine, in the 32-bit view: where a 32-bit process looks the class up.
server_key="HKLM\\Software\\Classes\\CLSID\\$display_service_class\\InprocServer32"
if run_wine64 reg add "$server_key" /ve /d "$(windows_path "$i686_dir/quellpad-display-service.dll")" /f /reg:32 >/dev/null &&
   run_wine64 reg add "$server_key" /v ThreadingModel /d Both /f /reg:32 >/dev/null; then
    pass "the 32-bit display service registered in the 32-bit view"
else
    fail "could not register the display service"
fi

# Each show probes for the display service again. The click must come
# before the idle panel hides itself, so it comes first and the picture is
# looked at afterwards; a click that found the panel already hidden is
# tried again.
# The 800x600 button: client (387..568, 170..238) of the panel at (124, 96).
for attempt in 1 2 3; do
    ctl toggle || fail "quellpadctl toggle exited $?"
    wait_until 60 shown && wait_until 60 opaque &&
        timeout 5 xdotool mousemove 602 300 click 1
    wait_until 30 screen_is 800x600 && break
    wait_until 60 hidden || break
    note "the click found the panel hidden or the button disabled; again"
done
# The whole screen: the panel is no longer where it was on the larger one.
import -window root "$out/wine32-screen-800x600.png" 2>>"$tmp/import.log"
if screen_is 800x600; then
    pass "a click on 800x600 (enabled by the display service): the X screen is $(current_size), set through the DLL"
else
    fail "a click on 800x600: the X screen is $(current_size) (see $out/wine32-screen-800x600.png)"
fi
value="$(reg_value 'HKCU\Software\Brivanta' LastDispMode)"
if [ "$value" = 0x2 ]; then pass "LastDispMode stored as 2"; else fail "LastDispMode is '$value'"; fi

# ---- quit ------------------------------------------------------------------------

ctl quit || fail "quellpadctl quit exited $?"
if wait_until 120 ended && [ "$(cat "$tmp/quellpad.status")" = 0 ]; then
    pass "quellpadctl quit ends the 32-bit program with status 0"
else
    fail "quellpadctl quit: status '$(cat "$tmp/quellpad.status" 2>/dev/null)'"
fi

note "done: $failures failed"
[ $failures -eq 0 ]
