# The scaffolding the Wine checks share; sourced, never run:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/wine-lib.sh"
#   log_as wine-run                    # note/pass/fail print "wine-run [  t s] ..."
#   need_wine; need_tools Xvfb xdotool; need_files "$exe_dir" quellpad.exe
#   stop_if_missing                    # exit 1 without a build output, 77 without a tool
#   make_tmp quellpad-wine             # $tmp, removed with everything started
#   keep_logs_in "$out"                # on failure (else: show_logs_on_failure=1)
#   start_xvfb -noreset                # exports DISPLAY
#   make_prefix                        # $tmp/prefix, unmanaged windows
#
# A 32-bit program runs in a 64-bit prefix with Wine's 32-bit DLLs, its
# loader under qemu (need_wine32, prefix_environment, make_i686_prefix,
# use_qemu_loader). The setup checks source scripts/wine-setup-lib.sh as
# well: setups and uninstallers, the schemes they make, and the prefix's
# registry files and file list before and after them.
#
# Every wait is bounded: wait_until takes its limit, every Wine call runs
# under timeout. What runs in the background is put in background_pids (or
# started with start_background) so the clean-up ends it; the Wine server of
# $tmp/prefix and the X server are ended there too.

wine="${WINE64:-/usr/lib/wine/wine64}"
wineserver="${WINESERVER:-/usr/lib/wine/wineserver}"
# The 32-bit loader, run by qemu (this kernel runs no 32-bit code), and
# Wine's 32-bit DLLs.
wine32="${WINE32:-/usr/lib/wine/wine}"
qemu="${QEMU_I386:-qemu-i386}"
wine32_dlls="${WINE32_DLLS:-/usr/lib/i386-linux-gnu/wine/i386-windows}"
# Emulated, a 32-bit start takes about a minute of CPU: a minute or two of
# wall time on two idle cores, but up to a quarter of an hour when a dozen
# compilers share them. Every wait on a 32-bit process is generous.
slow="${WINE32_START_LIMIT:-1200}"
# Seconds a Wine command may take (WINE_TIMEOUT overrides it for one call).
wine_timeout=60
# How often wait_until asks.
poll_interval=0.1
# The panel, 776 x 408, centred on the 1024 x 600 screen.
panel_left=124
panel_top=96
panel_crop="776x408+$panel_left+$panel_top"

# ---- what the run says -------------------------------------------------------

log_as() {  # NAME: the prefix of every line
    log_name=$1
    started=$SECONDS
    failures=0
}
note() { printf '%s [%3d s] %s\n' "$log_name" "$((SECONDS - started))" "$*"; }
pass() { note "ok    $*"; }
fail() { note "FAIL  $*"; failures=$((failures + 1)); }
# The last line, and the script's status.
finish() {
    note "done: $failures failed"
    [ $failures -eq 0 ]
}

# ---- can this machine run it? ------------------------------------------------

# What this machine lacks (the run is skipped: status 77), and what the build
# should have made but did not (the run fails: a skip there would hide it).
missing=()
missing_outputs=()
need_wine() {
    [ -x "$wine" ] || missing+=("$wine (Debian package wine64)")
    [ -x "$wineserver" ] || missing+=("$wineserver (wine64)")
}
need_wine32() {  # the 32-bit loader, its DLLs and qemu as well
    need_wine
    [ -x "$wine32" ] || missing+=("$wine32")
    [ -d "$wine32_dlls" ] || missing+=("$wine32_dlls (wine32:i386)")
    need_tools "$qemu"
}
need_tools() {  # COMMAND...
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
}
need_files() {  # DIR FILE...: build outputs; one missing fails the run
    local dir=$1 file
    shift
    for file in "$@"; do
        [ -f "$dir/$file" ] || missing_outputs+=("$dir/$file")
    done
}
# [WHAT [HINT]]: exit 1 when a build output is missing, else 77 when a tool is.
stop_if_missing() {
    if [ ${#missing_outputs[@]} -gt 0 ]; then
        fail "missing build outputs: ${missing_outputs[*]} ${2:-(make win-x86_64)}"
        exit 1
    fi
    [ ${#missing[@]} -eq 0 ] && return
    note "cannot run ${1:-here}, missing: ${missing[*]}${2:+ $2}"
    exit 77
}

# ---- clean-up, whatever happens ------------------------------------------------

background_pids=()
x_server_pid=""
# Commands run first at clean-up.
cleanup_steps=()
# On failure the logs of $tmp (the file patterns of failure_logs) are copied
# to logs_dir, or printed (the last 40 lines) with show_logs_on_failure=1.
logs_dir=""
failure_logs="*.log"
show_logs_on_failure=0

make_tmp() {  # NAME: $tmp, and the clean-up on exit
    tmp="$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")"
    trap wine_lib_cleanup EXIT
    trap 'exit 1' INT TERM HUP
}
keep_logs_in() {  # DIR: made, emptied of earlier pictures and logs; $out is its full path
    mkdir -p "$1"
    out="$(cd "$1" && pwd)"
    rm -f "$out"/*.png "$out"/*.log "$out"/*.diff
    logs_dir="$out"
}

wine_lib_cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    local step pid
    for step in "${cleanup_steps[@]}"; do
        eval "$step"
    done
    if [ -d "$tmp/prefix" ]; then
        WINEPREFIX="$tmp/prefix" timeout 20 "$wineserver" -k >/dev/null 2>&1
        WINEPREFIX="$tmp/prefix" timeout 20 "$wineserver" -w >/dev/null 2>&1
    fi
    for pid in "${background_pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    if [ -n "$x_server_pid" ]; then
        kill "$x_server_pid" 2>/dev/null
        timeout 10 tail --pid="$x_server_pid" -f /dev/null 2>/dev/null
    fi
    if [ "$status" -ne 0 ]; then
        if [ -n "$logs_dir" ]; then
            (cd "$tmp" && cp $failure_logs "$logs_dir"/ 2>/dev/null)
            note "logs kept in $logs_dir"
        elif [ "$show_logs_on_failure" -eq 1 ]; then
            cat "$tmp"/*.log 2>/dev/null | tail -n 40
        fi
    fi
    rm -rf "$tmp"
    exit "$status"
}

# Polls COMMAND every poll_interval seconds until it succeeds; fails after
# SECONDS.
wait_until() {  # SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep "$poll_interval"
    done
}

absolute() { (cd "$1" 2>/dev/null && pwd) || echo "$1"; }  # DIR: its full path, when it exists

run_wine() { timeout "${WINE_TIMEOUT:-$wine_timeout}" "$wine" "$@" 2>>"$tmp/wine.log"; }
# Waits until every process of the prefix has ended and Wine has written the
# registry back to its files (at the most settle_limit seconds).
settle_limit=60
settle() { timeout "$settle_limit" "$wineserver" -w; }

# STATUS_FILE EXE ARGS...: the program in $tmp in the background, its output
# into background_log, its exit status into the file when it ends (at the
# latest after background_limit seconds).
background_log=programs.log
background_limit=300
start_background() {
    local status=$1
    shift
    (cd "$tmp" && timeout "$background_limit" "$wine" "$@" >>"$tmp/$background_log" 2>&1; echo $? >"$status") &
    background_pids+=($!)
}
ended() { [ -s "$1" ]; }  # STATUS_FILE

# ---- the X server ------------------------------------------------------------

# SECONDS WHAT LOG COMMAND...: COMMAND, given fd 3 for the display number, in
# the background, its output into $tmp/LOG; DISPLAY exported once the number
# is written. Fails the run when it is not written within SECONDS.
start_x_server() {
    local limit=$1 what=$2 log=$3
    shift 3
    "$@" 3>"$tmp/display" >"$tmp/$log" 2>&1 &
    x_server_pid=$!
    if ! wait_until "$limit" test -s "$tmp/display"; then
        fail "$what did not start"
        exit 1
    fi
    export DISPLAY=":$(head -n 1 "$tmp/display")"
}
# [ARG...]: a 1024 x 600 Xvfb (-noreset keeps added modes when the last
# client leaves).
start_xvfb() {
    start_x_server 20 Xvfb xvfb.log Xvfb -displayfd 3 "$@" -nolisten tcp -screen 0 1024x600x24
}

current_size() { xrandr -q 2>/dev/null | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
screen_is() { [ "$(current_size)" = "$1" ]; }
# The notebook's three modes at 60 Hz added to the X screen, 1024x600 set;
# $output is the screen's output.
add_notebook_modes() {
    output="$(xrandr -q 2>/dev/null | awk '/ connected/ {print $1; exit}')"
    add_mode() {  # NAME CLOCK TIMINGS...
        local name=$1
        shift
        xrandr --newmode "$name" "$@" -hsync +vsync && xrandr --addmode "$output" "$name"
    }
    if add_mode 800x480_60 29.76 800 824 896 992 480 483 493 500 &&
       add_mode 800x600_60 38.34 800 832 912 1024 600 603 607 624 &&
       add_mode 1024x600_60 49.12 1024 1064 1168 1312 600 603 613 624 &&
       xrandr --output "$output" --mode 1024x600_60 && screen_is 1024x600; then
        note "X display $DISPLAY, modes 800x480, 800x600, 1024x600"
    else
        fail "could not add the screen modes with xrandr"
        exit 1
    fi
}

# ---- the Wine prefix -----------------------------------------------------------

# [OVERRIDE...]: the environment of a 64-bit prefix in $tmp/prefix, quiet,
# without downloads of Wine's .NET and HTML engines (and the DLL overrides
# given), and a silent ALSA default device, which gives Wine one audio
# endpoint.
prefix_environment() {
    export WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all
    WINEDLLOVERRIDES="mscoree,mshtml="
    local override
    for override in "$@"; do WINEDLLOVERRIDES+=";$override"; done
    export WINEDLLOVERRIDES
    export XDG_CONFIG_HOME="$tmp/config"
    mkdir -p "$XDG_CONFIG_HOME/alsa"
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$XDG_CONFIG_HOME/alsa/asoundrc"
}
# Unmanaged windows: with a managed one Wine waits ~2 s on every hide. The
# first call makes the prefix, hence the longer limit.
unmanaged_windows() {
    WINE_TIMEOUT=180 run_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
}
make_prefix() {  # [OVERRIDE...]: the prefix made, or the run failed
    prefix_environment "$@"
    new_prefix
}
new_prefix() {  # after prefix_environment: the prefix made, or the run failed
    if ! unmanaged_windows; then
        fail "could not make the Wine prefix"
        exit 1
    fi
}
# For 32-bit programs (after prefix_environment): a 32-bit-only prefix does
# not start under the emulation; a 64-bit one does. Its wineboot cannot run
# the 32-bit half of the set-up (no 32-bit loader is reachable yet), so
# Wine's 32-bit DLLs are linked into $syswow64 afterwards. The prefix made,
# or the run failed.
make_i686_prefix() {
    if ! WINE_TIMEOUT=300 run_wine wineboot -u >/dev/null || ! unmanaged_windows; then
        fail "could not make the Wine prefix"
        exit 1
    fi
    syswow64="$WINEPREFIX/drive_c/windows/syswow64"
    mkdir -p "$syswow64"
    ln -sf "$wine32_dlls"/* "$syswow64"/
}
# The 32-bit loader under qemu as $tmp/wine32, which Wine then uses for
# every 32-bit process; each start is written to STARTS_LOG when given.
# Debian ships no preloader, so the loader must not try to re-execute itself
# through one.
use_qemu_loader() {  # [STARTS_LOG]
    local record=""
    [ -n "${1:-}" ] && record="printf '%s\\n' \"\$*\" >>\"$1\""
    cat >"$tmp/wine32" <<EOF
#!/bin/sh
$record
exec "$qemu" -L / "$wine32" "\$@"
EOF
    chmod +x "$tmp/wine32"
    export WINELOADER="$tmp/wine32" WINELOADERNOEXEC=1
}
# Wine's PowrProf pretends; the test-only one (DIR/wine-test/powrprof.dll)
# keeps the schemes. Wine takes a native powrprof.dll only when told to, and
# only from the system folder: system32, or syswow64 (where Wine's own is a
# link into this machine's Wine) for a 32-bit program.
use_test_powrprof() {  # DIR [SYSTEM_FOLDER]
    local system="${2:-$WINEPREFIX/drive_c/windows/system32}"
    rm -f "$system/powrprof.dll"
    cp "$1/wine-test/powrprof.dll" "$system/powrprof.dll"
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;powrprof=n,b"
}
reg_value() {  # KEY NAME: the value's data as reg prints it
    run_wine reg query "$1" /v "$2" | tr -d '\r' | awk -v name="$2" '$1 == name {print $3}'
}

# ---- power schemes (kept by the test powrprof.dll) ------------------------------

schemes_key='HKLM\SYSTEM\CurrentControlSet\Control\Power\User\PowerSchemes'
balanced=381b4222-f694-41f0-9685-ff5bb260df2e
active_scheme() { reg_value "$schemes_key" ActivePowerScheme; }

# ---- the programs' windows -------------------------------------------------------

# Wine names a top-level X window after the Win32 window's title.
window_count() { xdotool search --name "^$1\$" 2>/dev/null | grep -c .; }  # TITLE
panel_window() { xdotool search --name '^Quellpad$' 2>/dev/null | head -n 1; }
panel_count() { window_count Quellpad; }
panel_exists() { [ "$(panel_count)" -ge 1 ]; }
panel_gone() { [ "$(panel_count)" -eq 0 ]; }
map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Map State: //p'; }  # X-WINDOW
# The panel is $panel once the script has taken it, else the one there is.
shown() { [ "$(map_state "${panel:-$(panel_window)}")" = IsViewable ]; }
hidden() { [ "$(map_state "${panel:-$(panel_window)}")" = IsUnMapped ]; }
# Where the panel is on the X screen: a switch to a smaller mode moves it
# whole onto the screen, so clicks follow it.
panel_geometry() {  # "X Y WIDTH HEIGHT" of the panel's X window
    xwininfo -id "${panel:-$(panel_window)}" 2>/dev/null | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {if (h != "") print x, y, w, h}'
}
follow_panel() {  # clicks and panel pictures from where the panel now is
    read -r panel_left panel_top _ _ <<<"$(panel_geometry)"
    panel_crop="776x408+$panel_left+$panel_top"
}
click_panel() { timeout 5 xdotool mousemove $((panel_left + $1)) $((panel_top + $2)) click 1; }  # X Y in the panel
# Wine keeps a layered window's alpha in _NET_WM_WINDOW_OPACITY and deletes
# the property when the alpha is 255.
opaque() { xprop -id "$panel" _NET_WM_WINDOW_OPACITY 2>/dev/null | grep -q 'not found'; }
ctl() { run_wine "${quellpadctl:-$exe_dir/quellpadctl.exe}" "$@" >/dev/null; }

# ---- pictures --------------------------------------------------------------------

panel_shot() { import -window root -crop "$panel_crop" +repage "$1" 2>>"$tmp/import.log"; }  # FILE
# Largest difference of any channel of any pixel, 0..255.
peak_difference() {  # PICTURE PICTURE
    compare -metric PAE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' |
        awk '{printf "%d\n", $1 * 255 + 0.5}'
}
same_picture() { [ "$(peak_difference "$1" "$2")" = 0 ]; }
# The screenshots kept under docs/screens that this run makes (named after
# its output folder in docs/screens/sources.txt) must equal this run's.
check_kept_screens() {
    local report
    if report="$(bash "$(dirname "${BASH_SOURCE[0]}")/kept-screens.sh" check-run "$(basename "$out")" "$out")"; then
        pass "the kept screenshots this run makes are as it makes them ($(grep -c ' is ' <<<"$report"))"
    else
        fail "kept screenshots differ from this run's: $(grep -v ' is ' <<<"$report" | tr '\n' ';')"
    fi
}
# Per channel, out of 255: room for the rounding of the platform's blend.
tolerance="${WINE_RUN_TOLERANCE:-3}"
# SHOT GOLDEN NAME: the screenshot matches the host's golden image, said as a
# check; on a mismatch the difference goes to $out/NAME-diff.png.
check_golden() {
    local peak
    peak="$(peak_difference "$1" "$2")"
    if [ -n "$peak" ] && [ "$peak" -le "$tolerance" ]; then
        pass "the shown panel matches $(basename "$2") (largest channel difference $peak)"
    else
        compare "$1" "$2" "$out/$3-diff.png" 2>/dev/null
        fail "the shown panel differs from $(basename "$2") by ${peak:-?} (see $out/$3-diff.png)"
    fi
}
