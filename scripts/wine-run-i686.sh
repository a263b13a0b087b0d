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
# one failed or an executable is missing, and 77 when this machine cannot run
# it.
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
source "$root/scripts/wine-lib.sh"
i686_dir="$(absolute "${1:-$root/build-win-i686}")"
x64_dir="$(absolute "${2:-$root/build-win-x86_64}")"
golden="$root/tests/golden/vista_volume_and_power_manager.png"
poll_interval=0.2
# The 64-bit tools drive the 32-bit program.
quellpadctl="$x64_dir/quellpadctl.exe"
display_service_class='{7160A13D-73DA-4CEA-95B9-37356478588A}'
log_as wine-run-i686

# ---- can this machine run it? ----------------------------------------------

need_wine32
# Without XRandR the 32-bit X11 driver knows only the current display mode.
[ -e /usr/lib/i386-linux-gnu/libXrandr.so.2 ] || missing+=("libXrandr.so.2 (libxrandr2:i386)")
need_tools Xvfb xrandr xdotool xwininfo xprop import compare
need_files "$i686_dir" quellpad.exe quellpad-display-service.dll
need_files "$x64_dir" quellpadctl.exe quellpad-power.exe
stop_if_missing "the 32-bit program here" "(make bootstrap, make win)"

make_tmp quellpad-wine32
keep_logs_in "${3:-$i686_dir/wine-run}"

# ---- the X display ---------------------------------------------------------------

start_xvfb -noreset
add_notebook_modes

# ---- the Wine prefix: 64-bit, with the 32-bit DLLs ---------------------------------

# One audio endpoint, as in the picture of the golden image.
prefix_environment

make_i686_prefix
note "Wine prefix made, $(ls "$syswow64" | wc -l) 32-bit DLLs in syswow64"

# wineboot registers Wine's COM classes only in the 64-bit view; the panel's
# audio endpoint back-end needs the device enumerator in the 32-bit one.
if ! run_wine reg add 'HKLM\Software\Classes\CLSID\{BCDE0395-E52F-467C-8E3D-C4579291692E}\InprocServer32' \
        /ve /d 'C:\windows\system32\mmdevapi.dll' /f /reg:32 >/dev/null ||
   ! run_wine reg add 'HKLM\Software\Classes\CLSID\{BCDE0395-E52F-467C-8E3D-C4579291692E}\InprocServer32' \
        /v ThreadingModel /d Both /f /reg:32 >/dev/null; then
    fail "could not register the audio device enumerator for 32-bit programs"
fi

use_qemu_loader

# ---- helpers ---------------------------------------------------------------------

program_ended() { ended "$tmp/quellpad.status"; }
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# ---- the power manager (64-bit) ----------------------------------------------------

background_limit=2400
start_background "$tmp/power.status" "$x64_dir/quellpad-power.exe" --log "$tmp/power-commands.log"
power_exists() { [ "$(window_count OhmBerry)" -ge 1 ]; }
if wait_until 60 power_exists; then
    note "power manager running"
else
    fail "the power manager did not start"
fi

# ---- the 32-bit program ----------------------------------------------------------

note "starting the 32-bit quellpad.exe under qemu (a minute or more)"
wine="$tmp/wine32" WINEDEBUG="${WINE32_DEBUG:--all}" start_background "$tmp/quellpad.status" "$i686_dir/quellpad.exe"
if wait_until "$slow" panel_exists; then
    panel="$(panel_window)"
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
check_golden "$out/wine32-panel.png" "$golden" wine32-panel
# Five seconds without input (the emulation may already have used them).
if wait_until 60 hidden; then pass "the idle panel hid itself"; else fail "the idle panel stayed shown"; fi

# ---- the display service: registered, then a resolution button -------------------

# Per machine, in the 32-bit view: where a 32-bit process looks the class up.
server_key="HKLM\\Software\\Classes\\CLSID\\$display_service_class\\InprocServer32"
if run_wine reg add "$server_key" /ve /d "$(windows_path "$i686_dir/quellpad-display-service.dll")" /f /reg:32 >/dev/null &&
   run_wine reg add "$server_key" /v ThreadingModel /d Both /f /reg:32 >/dev/null; then
    pass "the 32-bit display service registered in the 32-bit view"
else
    fail "could not register the display service"
fi

# Each show probes for the display service again. The click must come
# before the idle panel hides itself, so it comes first and the picture is
# looked at afterwards; a click that found the panel already hidden is
# tried again.
# The 800x600 button: client (387..568, 170..238) of the panel at (124, 96).
for _ in 1 2 3; do
    ctl toggle || fail "quellpadctl toggle exited $?"
    wait_until 60 shown && wait_until 60 opaque &&
        timeout 5 xdotool mousemove 602 300 click 1
    wait_until 30 screen_is 800x600 && break
    wait_until 60 hidden || break
    note "the click found the panel hidden or the button disabled; again"
done
# The whole screen, once the emulated panel has moved whole onto the smaller
# one and had time to paint there (it is slow under qemu).
panel_on_800x600() {
    local x y w h
    read -r x y w h <<<"$(panel_geometry)"
    [ -n "$h" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 800 ] && [ $((y + h)) -le 600 ]
}
if wait_until 60 panel_on_800x600; then
    pass "on 800x600 the panel is whole on the screen, at $(panel_geometry | awk '{print $1 "," $2}')"
else
    fail "on 800x600 the panel's window ($(panel_geometry)) runs off the screen"
fi
sleep 5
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
if wait_until 120 program_ended && [ "$(cat "$tmp/quellpad.status")" = 0 ]; then
    pass "quellpadctl quit ends the 32-bit program with status 0"
else
    fail "quellpadctl quit: status '$(cat "$tmp/quellpad.status" 2>/dev/null)'"
fi

finish
