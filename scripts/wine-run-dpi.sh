#!/usr/bin/env bash
# The real 64-bit panel under Wine at 150 % and 200 %: for each of the DPIs
# 144 and 192, a prefix of its own whose LogPixels is that DPI (Wine reads it
# at a program's start, and takes the screen's size from the prefix's first
# desktop, so each scale needs its own prefix) on a 1920 x 1200 Xvfb, with
# the power manager and the test-only powrprof.dll. It checks that
#   - the panel's X window is 1164 x 612 (1552 x 816), centred and whole;
#   - its picture equals the host's golden image of that scale,
#     tests/golden/vista_volume_and_power_manager_dpi<DPI>.png (as the
#     96-DPI run's first show equals vista_volume_and_power_manager.png);
#   - a click at the scaled centre of Battery Saving chooses it (the power
#     manager's log), and the on-screen display shows at the same scale;
#   - Down moves the focus (the picture changes);
#   - the hot-key service's notification-area icon is the one of the size
#     the system asks for (24 and 32 px);
#   - quellpadctl quit ends the program with status 0.
#
#   scripts/wine-run-dpi.sh [EXE_DIR [OUT_DIR]]
#
# Exit 0 when every check passes, 1 when one fails or a build output is
# missing, 77 when this machine cannot run it (no wine64, Xvfb, xdotool,
# xwininfo or ImageMagick). Screenshots go to OUT_DIR (default
# EXE_DIR/wine-run-dpi).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/wine-lib.sh
source "$root/scripts/wine-lib.sh"
# out, tmp, wineserver and x_server_pid are the library's.
# shellcheck disable=SC2154
exe_dir="$(cd "${1:-$root/build-win-x86_64}" 2>/dev/null && pwd)" || exe_dir="${1:-$root/build-win-x86_64}"
log_as wine-run-dpi

need_wine
need_tools Xvfb xdotool xwininfo import compare
need_files "$exe_dir" quellpad.exe quellpadctl.exe quellpad-power.exe quellpad-hotkey.exe wine-test/powrprof.dll
stop_if_missing

make_tmp quellpad-wine-dpi
keep_logs_in "${2:-$exe_dir/wine-run-dpi}"

screen_width=1920
screen_height=1200

# The panel's size in units, and Battery Saving's centre in units (the
# fourth of Vista's power buttons, at 481, 327, 280 x 73).
panel_units_width=776
panel_units_height=408
battery_units_x=621
battery_units_y=363
scaled() { echo $((($1 * $2 + 48) / 96)); }  # UNITS DPI: as the panel rounds

run_at() {  # DPI
    local dpi=$1 width height left top golden
    width="$(scaled $panel_units_width "$dpi")"
    height="$(scaled $panel_units_height "$dpi")"
    left=$(((screen_width - width) / 2))
    top=$(((screen_height - height) / 2))
    golden="$root/tests/golden/vista_volume_and_power_manager_dpi$dpi.png"

    # A prefix of its own on a screen of its own.
    tmp_base="$tmp"
    tmp="$tmp_base/dpi$dpi"
    mkdir -p "$tmp"
    start_x_server 20 Xvfb xvfb.log Xvfb -displayfd 3 -nolisten tcp -screen 0 "${screen_width}x${screen_height}x24"
    make_prefix
    use_test_powrprof "$exe_dir"
    if run_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null; then
        note "prefix at $dpi DPI on a ${screen_width}x${screen_height} screen"
    else
        fail "could not set LogPixels $dpi"
        return
    fi

    local power_log="$tmp/power-commands.log"
    background_limit=600 start_background "$tmp/power.status" "$exe_dir/quellpad-power.exe" --log "$power_log"
    power_exists() { [ "$(window_count OhmBerry)" -ge 1 ]; }
    wait_until 60 power_exists || fail "$dpi DPI: quellpad-power made no window"
    start_background "$tmp/panel.status" "$exe_dir/quellpad.exe"
    if ! wait_until 60 panel_exists; then
        fail "$dpi DPI: quellpad.exe made no panel window"
        return
    fi
    panel="$(panel_window)"
    ctl toggle
    if ! { wait_until 10 shown && wait_until 5 opaque; }; then
        fail "$dpi DPI: the panel did not show"
        return
    fi

    # The resident memory of the shown panel, for docs/performance.md: the
    # skin of this scale is the one set held.
    # The largest of this prefix's processes named so: the program itself,
    # not the shell or timeout that started it.
    local pid rss largest=0
    for pid in $(pgrep -f quellpad.exe 2>/dev/null); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
        rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)"
        [ "${rss:-0}" -gt "$largest" ] && largest=$rss
    done
    note "$dpi DPI: the shown panel's resident memory $(awk -v kb="$largest" 'BEGIN {printf "%.1f", kb / 1024}') MB"

    local geometry
    geometry="$(panel_geometry)"
    if [ "$geometry" = "$left $top $width $height" ]; then
        pass "$dpi DPI: the panel's X window is ${width}x${height} at $left,$top, whole on the screen"
    else
        fail "$dpi DPI: the panel's X window is at '$geometry', not '$left $top $width $height'"
    fi
    # shellcheck disable=SC2034  # read by panel_shot (wine-lib.sh)
    panel_crop="${width}x${height}+$left+$top"
    panel_shot "$out/wine-panel-dpi$dpi.png"
    check_golden "$out/wine-panel-dpi$dpi.png" "$golden" "wine-panel-dpi$dpi"

    timeout 5 xdotool windowfocus "$panel" 2>/dev/null
    timeout 5 xdotool key Down
    changed() { panel_shot "$tmp/key.png" && ! same_picture "$tmp/key.png" "$out/wine-panel-dpi$dpi.png"; }
    if wait_until 3 changed; then pass "$dpi DPI: Down moves the focus"; else fail "$dpi DPI: Down changed nothing"; fi

    # shellcheck disable=SC2034  # read by click_panel (wine-lib.sh)
    panel_left=$left panel_top=$top
    click_panel "$(scaled $battery_units_x "$dpi")" "$(scaled $battery_units_y "$dpi")"
    battery_chosen() { grep -q '^command 0x00040922 0x00000000 mode 4 active' "$power_log" 2>/dev/null; }
    if wait_until 5 battery_chosen; then
        pass "$dpi DPI: a click at Battery Saving's scaled centre chose it"
    else
        fail "$dpi DPI: the click at Battery Saving: the power manager's log: $(tail -n 2 "$power_log" 2>/dev/null | tr '\n' ';')"
    fi

    # The on-screen display the switch shows, at the same scale: 420 x 72
    # at 96 DPI.
    local osd osd_width osd_height osd_geometry
    osd_width=$((420 * dpi / 96))
    osd_height=$((72 * dpi / 96))
    osd="$(xdotool search --name '^VAVAVA2$' 2>/dev/null | head -n 1)"
    osd_mapped() { [ -n "$osd" ] && [ "$(map_state "$osd")" = IsViewable ]; }
    if wait_until 5 osd_mapped; then
        import -window root "$out/wine-osd-dpi$dpi.png" 2>>"$tmp/import.log"
        osd_geometry="$(xwininfo -id "$osd" 2>/dev/null | awk '/^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h}')"
        if [ "$osd_geometry" = "${osd_width}x${osd_height}" ]; then
            pass "$dpi DPI: the on-screen display is ${osd_geometry}, at the panel's scale"
        else
            fail "$dpi DPI: the on-screen display is $osd_geometry, not ${osd_width}x${osd_height}"
        fi
    else
        fail "$dpi DPI: the on-screen display did not show"
    fi

    # The hot-key service's icon in the size the system asks for at this
    # scale (SM_CXSMICON: 24 px at 150 %, 32 at 200 %), drawn in the icon file.
    local icon_log="$tmp/hotkey.log" icon_size
    icon_size=$((16 * dpi / 96))
    start_background "$tmp/hotkey.status" "$exe_dir/quellpad-hotkey.exe" --log "$icon_log"
    icon_added() { grep -q "^icon added version [03], $icon_size px\$" "$icon_log" 2>/dev/null; }
    if wait_until 30 icon_added; then
        pass "$dpi DPI: the hot-key service's icon is the ${icon_size}-pixel one"
    else
        fail "$dpi DPI: the hot-key service's icon: $(grep '^icon added' "$icon_log" 2>/dev/null | tr '\n' ';')"
    fi
    run_wine "$exe_dir/quellpad-hotkey.exe" quit >/dev/null 2>&1
    wait_until 20 ended "$tmp/hotkey.status"

    ctl quit
    if wait_until 30 ended "$tmp/panel.status" && [ "$(cat "$tmp/panel.status")" = 0 ]; then
        pass "$dpi DPI: quellpadctl quit ends the program with status 0"
    else
        fail "$dpi DPI: quellpadctl quit: status '$(cat "$tmp/panel.status" 2>/dev/null)'"
    fi
    run_wine "$exe_dir/quellpad-power.exe" quit >/dev/null 2>&1
    wait_until 20 ended "$tmp/power.status"
    WINEPREFIX="$tmp/prefix" timeout 20 "$wineserver" -k >/dev/null 2>&1
    kill "$x_server_pid" 2>/dev/null
    wait "$x_server_pid" 2>/dev/null
    unset panel
    tmp="$tmp_base"
}

run_at 144
run_at 192

finish
