#!/usr/bin/env bash
# Checks the 64-bit setup under 64-bit Wine, in a fresh prefix of its own on a
# virtual X display of its own:
#
#   scripts/wine-install-check.sh [SETUP] [OUT_DIR]
#
# SETUP defaults to build-win-x86_64/quellpad-setup.exe; on failure the logs
# and the differences go to OUT_DIR (default: SETUP's folder/wine-install).
# Exits 0 when every check passed, 1 when one failed and 77 when this machine
# cannot run it (no wine64, Xvfb or xdotool, or no setup).
#
# The run: a silent install into Program Files; the files, the registry
# entries, the Start-up entries and the display service's registration are
# there; everything is started from its Start-up entry and the panel toggles;
# a second silent install over the running programs (an upgrade in place);
# a silent uninstall, after which the prefix is as it was before the install
# (registry and file list compared) apart from the user's settings. Then an
# install of the panel alone into a folder given with /D=, and an uninstall
# that is asked to remove the user's settings too, after which nothing at all
# differs.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
setup="${1:-$root/build-win-x86_64/quellpad-setup.exe}"
out="${2:-$(dirname "$setup")/wine-install}"
wine="${WINE64:-/usr/lib/wine/wine64}"
wineserver="${WINESERVER:-/usr/lib/wine/wineserver}"

started=$SECONDS
note() { printf 'wine-install [%3d s] %s\n' "$((SECONDS - started))" "$*"; }
failures=0
pass() { note "ok    $*"; }
fail() { note "FAIL  $*"; failures=$((failures + 1)); }

missing=()
[ -x "$wine" ] || missing+=("$wine (Debian package wine64)")
[ -x "$wineserver" ] || missing+=("$wineserver (wine64)")
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ -f "$setup" ] || missing+=("$setup (make win-x86_64 with nsis installed)")
if [ ${#missing[@]} -gt 0 ]; then
    note "cannot run here, missing: ${missing[*]}"
    exit 77
fi
setup="$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/*.log "$out"/*.diff

tmp="$(mktemp -d "${TMPDIR:-/tmp}/quellpad-install.XXXXXX")"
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
        cp "$tmp"/*.log "$tmp"/*.diff "$out"/ 2>/dev/null
        note "logs kept in $out"
    fi
    rm -rf "$tmp"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

wait_until() {  # SECONDS COMMAND...: polls every 0.1 s
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

run_wine() { timeout "${WINE_TIMEOUT:-120}" "$wine" "$@" 2>>"$tmp/wine.log"; }
# Waits until every process of the prefix has ended and Wine has written the
# registry back to its files.
settle() { timeout 60 "$wineserver" -w; }

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x600x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
if ! wait_until 20 test -s "$tmp/display"; then
    fail "Xvfb did not start"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$tmp/display")"

export WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all
# No downloads of Wine's .NET and HTML engines; no menu entries on this
# machine's desktop for the Start-menu shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
mkdir -p "$XDG_CONFIG_HOME/alsa"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$XDG_CONFIG_HOME/alsa/asoundrc"

if ! WINE_TIMEOUT=180 run_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null; then
    fail "could not make the Wine prefix"
    exit 1
fi
settle
note "Wine prefix made"

drive_c="$WINEPREFIX/drive_c"
# The companions this build made, by their names on the setup's command
# line; the file and the Start-up entry of each.
build_dir="$(dirname "$setup")"
companion_file() {
    case $1 in
        hotkey) echo quellpad-hotkey.exe ;; display) echo quellpad-display-service.dll ;;
        color) echo quellpad-color.exe ;; power) echo quellpad-power.exe ;;
    esac
}
companion_entry() {
    case $1 in
        hotkey) echo "Quellpad hot-key service" ;; color) echo "Quellpad colour engine" ;;
        power) echo "Quellpad power manager" ;;
    esac
}
built=()
for companion in hotkey display color power; do
    [ -f "$build_dir/$(companion_file $companion)" ] && built+=("$companion")
done
# What the setup chooses by itself here: all of them, but the colour engine,
# since Wine passes for Vista, where the panel has no colour row.
defaults=()
for companion in "${built[@]}"; do
    [ "$companion" = color ] || defaults+=("$companion")
done
note "companions built: ${built[*]:-none}"

# ---- snapshots of the prefix ----------------------------------------------------

# The registry as "key | value" lines, sorted: Wine's own files, read after
# settle(), without the times at which keys were last written.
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
file_lines() { (cd "$drive_c" && find . -mindepth 1 | LC_ALL=C sort); }

# Keys that hold the user's settings, and what Wine itself rewrites when a
# session starts (the time zone, the hardware and its drivers' dates, the
# performance counters, the places of its dialogs) or writes the first time
# a program opens a console of its own (the console's colours and font).
settings_pattern='\[Software\\\\(Brivanta|TORQUA|ZEL0100)\]'
wine_noise_pattern='Software\\\\Wine\\\\(Explorer|Fonts)|Control\\\\TimeZoneInformation|Perflib|DynDA|MountedDevices|Session Manager\\\\Environment\] \| "(PROCESSOR|NUMBER_OF)|Hardware\\\\Description|Explorer\\\\ComDlg32|ShellNoRoam|CurrentVersion\\\\Explorer\\\\Shell Folders|Volatile|Control\\\\Class\\\\|NetworkCards|Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\RunServices|^user\.reg \[Console\]'

snapshot() {  # NAME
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

# ---- helpers ----------------------------------------------------------------------

# A value from the registry files (valid after settle()): HIVE (system.reg for
# HKLM, user.reg for HKCU), KEY below it, NAME (@ for the default value).
# Prints the data as the file holds it, strings without their quotes.
reg_value() {
    local line
    line="$(registry_lines | want="$1 [$(reg_escape "$2")] | " name="$(reg_name "$3")" awk '
        BEGIN { want = ENVIRON["want"]; name = ENVIRON["name"] }
        index($0, want) == 1 { rest = substr($0, length(want) + 1)
                               if (index(rest, name "=") == 1) { print substr(rest, length(name) + 2); exit } }')"
    case $line in
        \"*) line="${line#\"}"; line="${line%\"}"; line="${line//\\\"/\"}"; printf '%s\n' "${line//\\\\/\\}" ;;
        *) printf '%s\n' "$line" ;;
    esac
}
reg_escape() { printf '%s' "${1//\\/\\\\}"; }
reg_name() { if [ "$1" = @ ]; then printf '@'; else printf '"%s"' "$(reg_escape "$1")"; fi; }
unix_path() { run_wine winepath -u "$1" | tr -d '\r'; }
panel_window() { xdotool search --name '^Quellpad$' 2>/dev/null | head -n 1; }
panel_exists() { [ -n "$(panel_window)" ]; }
panel_gone() { [ -z "$(panel_window)" ]; }
map_state() { xwininfo -id "$(panel_window)" 2>/dev/null | sed -n 's/.*Map State: //p'; }
shown() { [ "$(map_state)" = IsViewable ]; }
hidden() { [ "$(map_state)" = IsUnMapped ]; }

run_key='Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellpad'
display_clsid='{7160A13D-73DA-4CEA-95B9-37356478588A}'

# Starts every Start-up entry the setup wrote, as the session's start would.
start_entries() {
    local name command
    settle
    for name in "Quellpad power manager" "Quellpad colour engine" "Quellpad hot-key service" "Quellpad"; do
        command="$(reg_value system.reg "$run_key" "$name")"
        [ -n "$command" ] || continue
        command="${command#\"}"
        command="${command%\"}"
        (cd "$tmp" && timeout 300 "$wine" "$command" >>"$tmp/programs.log" 2>&1) &
        background_pids+=($!)
    done
}

install() {  # ARGUMENTS...: a silent install; its status
    run_wine "$setup" /S "$@" >>"$tmp/setup.log"
}

# The uninstaller copies itself away and returns at once unless told its
# folder with _?=; then it leaves itself and the folder, which go next.
uninstall() {  # FOLDER (Windows path) ARGUMENTS...
    local folder=$1
    shift
    local unix
    unix="$(unix_path "$folder")"
    # The folder's short name: the uninstaller takes _?= only unquoted.
    local short
    short="$(run_wine winepath -s "$folder" | tr -d '\r')"
    run_wine "$unix/uninstall.exe" /S "$@" "_?=$short" >>"$tmp/setup.log"
    local status=$?
    rm -f "$unix/uninstall.exe"
    rmdir "$unix" 2>/dev/null
    return $status
}

# ---- install ---------------------------------------------------------------------

# What Wine makes the first time a program of ours runs (its audio devices,
# its display drivers' keys) is made before the first snapshot: the programs
# of the build run once, the panel shown and ended.
(cd "$tmp" && timeout 300 "$wine" "$build_dir/quellpad.exe" >>"$tmp/programs.log" 2>&1) &
background_pids+=($!)
if wait_until 60 panel_exists; then
    run_wine "$build_dir/quellpadctl.exe" toggle >/dev/null
    wait_until 10 shown
    run_wine "$build_dir/quellpadctl.exe" quit >/dev/null
    wait_until 30 panel_gone || fail "the build's own panel did not end"
else
    fail "the build's own panel did not start"
fi
# The panel makes its settings key at start-up; a machine where it never ran
# has none.
run_wine reg delete 'HKCU\Software\Brivanta' /f >/dev/null

snapshot before
install
status=$?
folder='C:\Program Files\Quellpad'
folder_unix="$(unix_path "$folder")"
if [ $status -eq 0 ]; then pass "silent install exits 0"; else fail "silent install exited $status"; fi

check_installed() {  # WHEN COMPANION...: what an install with those companions wrote
    local when=$1
    shift
    local expected=(quellpad.exe quellpadctl.exe uninstall.exe) names=(Quellpad) companion
    for companion in "$@"; do
        expected+=("$(companion_file "$companion")")
        [ -n "$(companion_entry "$companion")" ] && names+=("$(companion_entry "$companion")")
    done
    settle
    local present want
    present="$(cd "$folder_unix" 2>/dev/null && ls | LC_ALL=C sort | tr '\n' ' ')"
    want="$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort | tr '\n' ' ')"
    if [ "$present" = "$want" ]; then
        pass "$when: $folder holds $present"
    else
        fail "$when: $folder holds '$present', not '$want'"
    fi
    local value
    value="$(reg_value system.reg "$uninstall_key" UninstallString)"
    if [ "$value" = "\"$folder\\uninstall.exe\"" ] &&
       [ "$(reg_value system.reg "$uninstall_key" DisplayName)" = Quellpad ] &&
       [ -n "$(reg_value system.reg "$uninstall_key" DisplayVersion)" ] &&
       [ -n "$(reg_value system.reg "$uninstall_key" EstimatedSize)" ]; then
        pass "$when: Add/Remove Programs entry (version $(reg_value system.reg "$uninstall_key" DisplayVersion), $((16#$(reg_value system.reg "$uninstall_key" EstimatedSize | sed 's/dword://'))) KB)"
    else
        fail "$when: Add/Remove Programs entry: uninstall string '$value'"
    fi
    local name missing_entries=() entries
    for name in "${names[@]}"; do
        case "$(reg_value system.reg "$run_key" "$name")" in
            "\"$folder\\"*) ;;
            *) missing_entries+=("$name") ;;
        esac
    done
    entries="$(registry_lines | grep -cF "system.reg [$(reg_escape "$run_key")] | \"Quellpad")"
    if [ ${#missing_entries[@]} -eq 0 ] && [ "$entries" -eq ${#names[@]} ]; then
        pass "$when: Start-up entries: $(printf '"%s" ' "${names[@]}")"
    else
        fail "$when: $entries Start-up entries, missing: ${missing_entries[*]:-none}"
    fi
    if [ -f "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quellpad/Quellpad.lnk" ]; then
        pass "$when: Start-menu entry"
    else
        fail "$when: no Start-menu entry"
    fi
    value="$(reg_value system.reg "Software\\Classes\\CLSID\\$display_clsid\\InprocServer32" @)"
    case " $* " in
        *" display "*)
            if [ "$value" = "$folder\\quellpad-display-service.dll" ]; then
                pass "$when: the display service is registered ($value)"
            else
                fail "$when: the display service's registration is '$value'"
            fi ;;
        *) [ -z "$value" ] || fail "$when: the display service is registered ($value), though not chosen" ;;
    esac
}
check_installed "install" "${defaults[@]}"

# A setting of the user's, kept by the uninstaller: the last resolution
# (the screen's own, so the panel's start changes nothing).
run_wine reg add 'HKCU\Software\Brivanta' /v LastDispMode /t REG_DWORD /d 3 /f >/dev/null

# ---- the installed programs at work ------------------------------------------------

start_entries
if wait_until 60 panel_exists && hidden; then
    pass "the panel started from its Start-up entry, hidden"
    run_wine "$folder_unix/quellpadctl.exe" toggle >/dev/null
    if wait_until 10 shown; then pass "the installed quellpadctl toggle shows it"; else fail "the panel did not show on toggle"; fi
    run_wine "$folder_unix/quellpadctl.exe" toggle >/dev/null
    if wait_until 10 hidden; then pass "a second toggle hides it"; else fail "the panel did not hide on the second toggle"; fi
else
    fail "the panel did not start from its Start-up entry"
fi

# ---- upgrade in place, over the running programs ---------------------------------

install
status=$?
if [ $status -eq 0 ] && panel_gone; then
    pass "a second install over the running programs exits 0; the panel was ended"
else
    fail "the second install: status $status, panel window '$(panel_window)'"
fi
check_installed "upgrade" "${defaults[@]}"

# ---- uninstall ---------------------------------------------------------------------

start_entries
wait_until 60 panel_exists || fail "the panel did not start again"
uninstall "$folder"
status=$?
if [ $status -eq 0 ] && panel_gone; then pass "silent uninstall exits 0; the panel was ended"; else fail "silent uninstall exited $status"; fi
if same_as before "$settings_pattern"; then
    pass "after the uninstall the prefix is as before the install, the user's settings aside"
else
    fail "the uninstall left the differences above"
fi
if [ "$(reg_value user.reg 'Software\Brivanta' LastDispMode)" = dword:00000003 ]; then
    pass "the user's last resolution is kept"
else
    fail "the user's last resolution was not kept"
fi

# ---- /D=, chosen companions, and an uninstall that removes the settings -------

folder='C:\Quellpad'
install /COMPONENTS= "/D=$folder"
status=$?
folder_unix="$(unix_path "$folder")"
if [ $status -eq 0 ]; then
    check_installed "/D= and no companion"
else
    fail "the install with /D= and no companion exited $status"
fi
# Chosen on the command line, companions join an install in place.
install /COMPONENTS=hotkey,display,color,power
status=$?
if [ $status -eq 0 ]; then
    check_installed "every companion added" "${built[@]}"
else
    fail "the install of every companion exited $status"
fi
# Left out by a further upgrade, they go again.
install /COMPONENTS=hotkey
status=$?
if [ $status -eq 0 ]; then
    check_installed "the hot-key service alone kept" $(printf '%s\n' "${built[@]}" | grep -x hotkey)
else
    fail "the install of the hot-key service alone exited $status"
fi
uninstall "$folder" /REMOVESETTINGS
status=$?
if [ $status -eq 0 ] && same_as before ""; then
    pass "an uninstall asked to remove the settings leaves the prefix exactly as before"
else
    fail "the uninstall with /REMOVESETTINGS: status $status, differences above"
fi

note "done: $failures failed"
[ $failures -eq 0 ]
