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
# use_qemu_loader); a setup in a prefix that makes no menu entries here
# (setup_environment, then new_prefix or make_i686_prefix), checked with
# install/uninstall, the power-scheme readers and snapshots of the prefix's
# registry files and file list (snapshot, same_as, stored_value).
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
# SETUP: a build output where makensis is; without it the build makes none
# (cmake/Installer.cmake), and the run is skipped.
need_setup() {
    if [ -f "$1" ] || command -v makensis >/dev/null 2>&1; then
        need_files "$(dirname "$1")" "$(basename "$1")"
    else
        missing+=("makensis (Debian package nsis), without which the build makes no $1")
    fi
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
# prefix_environment for a setup: no menu entries on this machine's desktop
# for the Start-menu shortcuts it makes.
setup_environment() {  # [OVERRIDE...]
    export XDG_DATA_HOME="$tmp/data"
    prefix_environment winemenubuilder.exe=d "$@"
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
unix_path() { run_wine winepath -u "$1" | tr -d '\r'; }  # WINDOWS_PATH

# ---- power schemes (kept by the test powrprof.dll) ------------------------------

schemes_key='HKLM\SYSTEM\CurrentControlSet\Control\Power\User\PowerSchemes'
balanced=381b4222-f694-41f0-9685-ff5bb260df2e
active_scheme() { reg_value "$schemes_key" ActivePowerScheme; }
# The system's schemes only, the balanced one active, as Windows keeps it.
system_schemes_only() {
    run_wine reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d "$balanced" /f >/dev/null ||
        fail "could not write the active power scheme"
}
# The schemes made in the prefix, one "GUID SOURCE NAME" line each (SOURCE
# the scheme it is a copy of, - when not known), sorted.
power_schemes() {
    run_wine reg query "$schemes_key" /s | tr -d '\r' | awk '
        /^HKEY_/ { guid = $0; sub(/.*[\\]/, "", guid); next }
        $1 == "DuplicateOf" { source[guid] = $3 }
        $1 == "FriendlyName" && $2 == "REG_BINARY" { name[guid] = $3 }
        END { for (g in name) print g, (g in source ? source[g] : "-"), name[g] }' |
    while read -r guid source hex; do
        printf '%s %s %s\n' "$guid" "$source" \
            "$(printf '%b' "$(printf '%s' "$hex" | sed 's/../\\x&/g')" | iconv -f UTF-16LE -t UTF-8 | tr -d '\0')"
    done | LC_ALL=C sort
}
# The schemes the setup recorded as its own, "GUID NAME", read in the
# registry's view given (/reg:32 for a 32-bit setup's).
recorded_schemes() {  # [VIEW]
    run_wine reg query 'HKLM\Software\Quellpad\CreatedPowerSchemes' "$@" 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *{\([^}]*\)} *REG_SZ *\(.*\)$/\1 \2/p' | awk '{ $1 = tolower($1); print }' | LC_ALL=C sort
}
# What the power manager needs, by the system scheme each is a copy of.
expected_schemes="512a6ac6-efc1-4441-85c9-cccf29b69cd2 8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c High Performance Mode
78dfeb2f-e5a8-40dd-80b5-d35c5dd37a26 $balanced Entertainment Mode
8833ff12-feee-4f7d-8a41-af7dda3afae6 $balanced Quiet Office Mode
df011ed9-9131-49b9-8090-46963cfb65ce a1841308-3541-4fab-bc81-f71556f20b4a Battery Saving Mode"
without_source() { awk '{ $2 = ""; sub(/  /, " "); print }'; }

# ---- setups, and the prefix before and after them -------------------------------

# What Wine makes the first time a program runs (its audio devices, its
# display drivers' keys) is made before the first snapshot: the panel of DIR
# runs once, shown and ended. The panel makes its settings key at start-up;
# a machine where it never ran has none. WHOSE names the panel in failures.
first_panel_run() {  # DIR WHOSE
    start_background "$tmp/first.status" "$1/quellpad.exe"
    if wait_until 60 panel_exists; then
        run_wine "$1/quellpadctl.exe" toggle >/dev/null
        wait_until 10 shown
        WINE_TIMEOUT=30 run_wine "$1/quellpadctl.exe" quit >/dev/null
        wait_until 30 panel_gone || fail "$2 panel did not end"
    else
        fail "$2 panel did not start"
    fi
    run_wine reg delete 'HKCU\Software\Brivanta' /f >/dev/null
}

# $setup is the setup run; setup_wine the loader its installer and
# uninstaller run with, for at the most setup_limit seconds, with the Wine
# debug channels setup_debug.
setup_wine=""
setup_limit=""
setup_debug=""
run_setup() {  # EXE ARGUMENTS...: in $tmp, its output into setup.log; its status
    (cd "$tmp" && WINEDEBUG="${setup_debug:-$WINEDEBUG}" timeout "${setup_limit:-$wine_timeout}" "${setup_wine:-$wine}" "$@" \
        >>"$tmp/setup.log" 2>>"$tmp/wine.log")
}
install() { run_setup "$setup" /S "$@"; }  # ARGUMENTS...: a silent install; its status
# The uninstaller copies itself away and returns at once unless told its
# folder with _?=; then it leaves itself and the folder, which go next.
uninstall() {  # FOLDER (Windows path) ARGUMENTS...: a silent uninstall; its status
    local folder=$1
    shift
    local unix short status
    unix="$(unix_path "$folder")"
    # The folder's short name: the uninstaller takes _?= only unquoted.
    short="$(run_wine winepath -s "$folder" | tr -d '\r')"
    run_setup "$unix/quellpad-uninstall.exe" /S "$@" "_?=$short"
    status=$?
    rm -f "$unix/quellpad-uninstall.exe"
    rmdir "$unix" 2>/dev/null
    return $status
}

# After an uninstall with one of the setup's schemes active, the user's last
# resolution set to 3 and a snapshot "before" the install: SCHEMES (the
# setup's) are deleted and the balanced scheme active, the prefix is as
# before apart from the user's settings, and the last resolution is kept.
check_uninstalled() {  # SCHEMES
    if [ "$(active_scheme)" = "$balanced" ] && [ -z "$(power_schemes)" ]; then
        pass "$1 deleted, the active one after making the balanced scheme active"
    else
        fail "after the uninstall: active scheme $(active_scheme), schemes: $(power_schemes | tr '\n' ';')"
    fi
    if same_as before "$settings_pattern"; then
        pass "after the uninstall the prefix is as before the install, the user's settings aside"
    else
        fail "the uninstall left the differences above"
    fi
    if [ "$(stored_value user.reg 'Software\Brivanta' LastDispMode)" = dword:00000003 ]; then
        pass "the user's last resolution is kept"
    else
        fail "the user's last resolution was not kept"
    fi
}

# The registry as "HIVE [KEY] | VALUE" lines (and a "HIVE [KEY]" line for each
# key), sorted: Wine's own files, read after settle, without the times at
# which keys were last written.
registry_lines() {
    local file
    for file in system.reg user.reg; do
        awk -v hive="$file" '
            /^#time=/ { next }
            /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print hive " " key; next }
            /^$/ { next }
            { line = $0
              while (line ~ /\\$/ && (getline more) > 0) { sub(/\\$/, "", line); sub(/^ +/, "", more); line = line more }
              print hive " " key " | " line }
        ' "$WINEPREFIX/$file"
    done | LC_ALL=C sort
}
file_lines() { (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 | LC_ALL=C sort); }
# A value from the registry files (valid after settle): HIVE (system.reg for
# HKLM, user.reg for HKCU), KEY below it, NAME (@ for the default value).
# Prints the data as the file holds it, strings without their quotes.
stored_value() {  # HIVE KEY NAME
    local line
    line="$(registry_lines | want="$1 [$(reg_escape "$2")] | " name="$(reg_name "$3")" awk '
        BEGIN { want = ENVIRON["want"]; name = ENVIRON["name"] }
        index($0, want) == 1 { rest = substr($0, length(want) + 1)
                               if (index(rest, name "=") == 1) { print substr(rest, length(name) + 2); exit } }')"
    case $line in
        # Wine writes a letter beyond ASCII as \x and its hex code.
        \"*) line="${line#\"}"; line="${line%\"}"
             printf '%s\n' "$line" | perl -CS -pe 's/\\(?:x([0-9a-fA-F]{1,4})|(.))/defined $1 ? chr(hex $1) : $2/ge' ;;
        *) printf '%s\n' "$line" ;;
    esac
}
reg_escape() { printf '%s' "${1//\\/\\\\}"; }
reg_name() { if [ "$1" = @ ]; then printf '@'; else printf '"%s"' "$(reg_escape "$1")"; fi; }
key_exists() { registry_lines | grep -qxF "system.reg [$(reg_escape "$1")]"; }  # KEY below HKLM

# Keys that hold the user's settings, and what Wine itself rewrites when a
# session starts (the time zone, the hardware and its drivers' dates, the
# performance counters, the places of its dialogs) or writes the first time
# a program opens a console of its own (the console's colours and font).
settings_pattern='\[Software\\\\(Brivanta|TORQUA|ZEL0100)\]'
wine_noise_pattern='Software\\\\Wine\\\\(Explorer|Fonts)|Control\\\\TimeZoneInformation|Perflib|DynDA|MountedDevices|Session Manager\\\\Environment\] \| "(PROCESSOR|NUMBER_OF)|Hardware\\\\Description|Explorer\\\\ComDlg32|ShellNoRoam|CurrentVersion\\\\Explorer\\\\Shell Folders|Volatile|Control\\\\Class\\\\|NetworkCards|Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\RunServices|^user\.reg \[Console\]'

snapshot() {  # NAME: the registry and the file list, once every process has ended
    settle
    registry_lines | grep -Eiv "$wine_noise_pattern" >"$tmp/$1.registry"
    file_lines >"$tmp/$1.files"
}
# Prints what differs from snapshot NAME, leaving out lines matching
# IGNORE (a pattern, or empty); returns 1 when anything does.
same_as() {  # NAME IGNORE
    local now="$tmp/now" kind difference=0
    snapshot now
    for kind in registry files; do
        diff "$tmp/$1.$kind" "$now.$kind" | grep '^[<>]' |
            { if [ -n "$2" ]; then grep -Ev "$2"; else cat; fi; } >"$tmp/$1-$kind.diff"
        if [ -s "$tmp/$1-$kind.diff" ]; then
            difference=1
            note "      $kind differing from before the install (< before, > now):"
            sed 's/^/        /' "$tmp/$1-$kind.diff" | head -n 40
        fi
    done
    return $difference
}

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
