#!/usr/bin/env bash
# Checks the shipped 32-bit setup under 32-bit Wine, which qemu runs here, in
# a fresh prefix of its own on a virtual X display of its own:
#
#   scripts/wine-install-i686.sh [SETUP] [X64_DIR] [OUT_DIR]
#
# SETUP defaults to build-win-i686/quellpad-setup.exe, whose folder also holds
# the 32-bit test-only wine-test/powrprof.dll; X64_DIR (default
# build-win-x86_64) the 64-bit quellpad.exe and quellpadctl.exe, the panel
# that runs when the uninstaller comes. On failure the logs and the
# differences go to OUT_DIR (default: SETUP's folder/wine-install). Exits 0
# when every check passed, 1 when one failed and 77 when this machine cannot
# run it.
#
# The prefix is made as scripts/wine-run-i686.sh makes it (64-bit, Wine's
# 32-bit DLLs in syswow64, the 32-bit loader under qemu), with what the 32-bit
# half of Wine's set-up would have put in the registry's 32-bit view and the
# setup needs, and gets the 32-bit test-only powrprof.dll, which keeps power
# schemes in the registry, with the system's schemes only. The run: a silent
# install; the files in Program Files (x86), the setup's keys, the Add/Remove
# Programs entry, the Start-up entries and the display service's class, all
# in the registry's 32-bit view and none in the 64-bit one; the Start-menu
# entries; the four power schemes made, named and recorded. Then, with one of
# those schemes active and a panel running, a silent uninstall in place
# (_?=): the panel found and its quellpadctl quit asked for, the balanced
# scheme made active and the schemes deleted, and the prefix is as it was
# before the install (registry and file list compared) apart from the user's
# settings.
#
# Every 32-bit process start costs about a minute of CPU under the emulation,
# so the run starts as few as it can, and counts them through the loader
# wrapper: the setup and the uninstaller. A companion is asked to quit only
# when its window exists; the panel's quellpadctl quit, asked for, does not
# start here (see below). Everything else is 64-bit: the checks read the
# registry with the 64-bit reg.exe and Wine's own files, and the running
# panel is the 64-bit build's (window classes and messages cross the two
# architectures).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
absolute() { (cd "$1" 2>/dev/null && pwd) || echo "$1"; }
setup="${1:-$root/build-win-i686/quellpad-setup.exe}"
x64_dir="$(absolute "${2:-$root/build-win-x86_64}")"
out="${3:-$(dirname "$setup")/wine-install}"
wine64="${WINE64:-/usr/lib/wine/wine64}"
wine32="${WINE32:-/usr/lib/wine/wine}"
wineserver="${WINESERVER:-/usr/lib/wine/wineserver}"
qemu="${QEMU_I386:-qemu-i386}"
wine32_dlls="${WINE32_DLLS:-/usr/lib/i386-linux-gnu/wine/i386-windows}"
# Emulated, a 32-bit start takes about a minute of CPU: a minute or two of
# wall time on two idle cores, far more when compilers share them. Every
# wait on a 32-bit process is generous.
slow="${WINE32_START_LIMIT:-1200}"

started=$SECONDS
note() { printf 'wine-install-i686 [%3d s] %s\n' "$((SECONDS - started))" "$*"; }
failures=0
pass() { note "ok    $*"; }
fail() { note "FAIL  $*"; failures=$((failures + 1)); }

# ---- can this machine run it? ----------------------------------------------

missing=()
for program in "$wine64" "$wine32" "$wineserver"; do
    [ -x "$program" ] || missing+=("$program")
done
[ -d "$wine32_dlls" ] || missing+=("$wine32_dlls (wine32:i386)")
for tool in "$qemu" Xvfb xdotool iconv; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
for file in "$setup" "$(dirname "$setup")/wine-test/powrprof.dll" "$x64_dir/quellpad.exe" "$x64_dir/quellpadctl.exe"; do
    [ -f "$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -gt 0 ]; then
    note "cannot run the 32-bit setup here, missing: ${missing[*]} (make bootstrap, make win)"
    exit 77
fi
setup="$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")"
test_powrprof="$(dirname "$setup")/wine-test/powrprof.dll"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/*.log "$out"/*.diff

# ---- clean-up, whatever happens ----------------------------------------------

tmp="$(mktemp -d "${TMPDIR:-/tmp}/quellpad-install32.XXXXXX")"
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

wait_until() {  # SECONDS COMMAND...: polls every 0.2 s
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.2
    done
}

run_wine64() { timeout "${WINE_TIMEOUT:-60}" "$wine64" "$@" 2>>"$tmp/wine.log"; }
# A 32-bit program, waited for; its status.
run_wine32() { timeout "$slow" "$tmp/wine32" "$@" 2>>"$tmp/wine.log"; }
# Waits until every process of the prefix has ended and Wine has written the
# registry back to its files.
settle() { timeout 120 "$wineserver" -w; }

# ---- the X display and the prefix ------------------------------------------------

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x600x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
if ! wait_until 20 test -s "$tmp/display"; then
    fail "Xvfb did not start"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$tmp/display")"

export WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all
# No downloads of Wine's .NET and HTML engines, no menu entries on this
# machine's desktop for the Start-menu shortcuts, and the test powrprof.dll
# in place of Wine's.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;powrprof=n,b"
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
mkdir -p "$XDG_CONFIG_HOME/alsa"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$XDG_CONFIG_HOME/alsa/asoundrc"

# A 64-bit prefix, its 32-bit DLLs linked in afterwards (see wine-run-i686.sh).
if ! WINE_TIMEOUT=300 run_wine64 wineboot -u >/dev/null ||
   ! run_wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null; then
    fail "could not make the Wine prefix"
    exit 1
fi
syswow64="$WINEPREFIX/drive_c/windows/syswow64"
mkdir -p "$syswow64"
ln -sf "$wine32_dlls"/* "$syswow64"/
# Wine takes a native powrprof.dll only from the system folder, and the
# 32-bit setup's is syswow64.
rm -f "$syswow64/powrprof.dll"
cp "$test_powrprof" "$syswow64/powrprof.dll"
# The folders the 32-bit half of wineboot would have written into the 32-bit
# view, where a 32-bit setup reads its Program Files.
if ! run_wine64 reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir \
        /d 'C:\Program Files (x86)' /f /reg:32 >/dev/null ||
   ! run_wine64 reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v CommonFilesDir \
        /d 'C:\Program Files (x86)\Common Files' /f /reg:32 >/dev/null; then
    fail "could not write the 32-bit view's Program Files"
fi
# The same wineboot registered Wine's COM classes in the 64-bit view only;
# the setup's Start-menu shortcuts need the shell link in the 32-bit one.
if ! run_wine64 reg add 'HKLM\Software\Classes\CLSID\{00021401-0000-0000-C000-000000000046}\InprocServer32' \
        /ve /d 'C:\windows\system32\shell32.dll' /f /reg:32 >/dev/null ||
   ! run_wine64 reg add 'HKLM\Software\Classes\CLSID\{00021401-0000-0000-C000-000000000046}\InprocServer32' \
        /v ThreadingModel /d Apartment /f /reg:32 >/dev/null; then
    fail "could not register the shell link for 32-bit programs"
fi
# Keys the 32-bit half would have made, which the setup adds to and the
# uninstaller leaves.
for key in Uninstall 'Explorer\User Shell Folders'; do
    run_wine64 reg add "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\$key" /f /reg:32 >/dev/null ||
        fail "could not make the 32-bit view's $key key"
done
# The system's schemes only, the balanced one active, as Windows keeps it.
schemes_key='HKLM\SYSTEM\CurrentControlSet\Control\Power\User\PowerSchemes'
balanced=381b4222-f694-41f0-9685-ff5bb260df2e
if ! run_wine64 reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d "$balanced" /f >/dev/null; then
    fail "could not write the active power scheme"
fi

# The 32-bit loader under qemu, also used by Wine for every 32-bit process
# the setup starts; each start is written down.
cat >"$tmp/wine32" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$tmp/starts.log"
exec "$qemu" -L / "$wine32" "\$@"
EOF
chmod +x "$tmp/wine32"
export WINELOADER="$tmp/wine32" WINELOADERNOEXEC=1
settle
note "Wine prefix made, $(ls "$syswow64" | wc -l) 32-bit DLLs in syswow64, the test powrprof.dll among them"

drive_c="$WINEPREFIX/drive_c"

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
# session starts or a program first opens a console (see
# wine-install-check.sh).
settings_pattern='\[Software\\\\(Brivanta|TORQUA|ZEL0100)\]'
wine_noise_pattern='Software\\\\Wine\\\\(Explorer|Fonts)|Control\\\\TimeZoneInformation|Perflib|DynDA|MountedDevices|Session Manager\\\\Environment\] \| "(PROCESSOR|NUMBER_OF)|Hardware\\\\Description|Explorer\\\\ComDlg32|ShellNoRoam|CurrentVersion\\\\Explorer\\\\Shell Folders|Volatile|Control\\\\Class\\\\|NetworkCards|Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\RunServices|^user\.reg \[Console\]'

snapshot() {  # NAME
    settle
    registry_lines | grep -Eiv "$wine_noise_pattern" >"$tmp/$1.registry"
    file_lines >"$tmp/$1.files"
}

same_as() {  # NAME IGNORE: prints what differs from snapshot NAME; 1 when anything does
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

# A value from the registry files (valid after settle()), as the file holds
# it, strings without their quotes: HIVE KEY NAME (@ for the default value).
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
key_exists() { registry_lines | grep -qxF "system.reg [$(reg_escape "$1")]"; }
unix_path() { run_wine64 winepath -u "$1" | tr -d '\r'; }
panel_window() { xdotool search --name '^Quellpad$' 2>/dev/null | head -n 1; }
panel_exists() { [ -n "$(panel_window)" ]; }
panel_gone() { [ -z "$(panel_window)" ]; }

# The schemes made in the prefix, one "GUID SOURCE NAME" line each, sorted.
power_schemes() {
    run_wine64 reg query "$schemes_key" /s | tr -d '\r' | awk '
        /^HKEY_/ { guid = $0; sub(/.*[\\]/, "", guid); next }
        $1 == "DuplicateOf" { source[guid] = $3 }
        $1 == "FriendlyName" && $2 == "REG_BINARY" { name[guid] = $3 }
        END { for (g in name) print g, source[g], name[g] }' |
    while read -r guid source hex; do
        printf '%s %s %s\n' "$guid" "$source" \
            "$(printf '%b' "$(printf '%s' "$hex" | sed 's/../\\x&/g')" | iconv -f UTF-16LE -t UTF-8 | tr -d '\0')"
    done | LC_ALL=C sort
}
active_scheme() { run_wine64 reg query "$schemes_key" /v ActivePowerScheme | tr -d '\r' | awk '$1 == "ActivePowerScheme" {print $3}'; }
# The schemes the setup recorded as its own, "GUID NAME" as power_schemes().
recorded_schemes() {
    run_wine64 reg query "HKLM\\Software\\$own_key\\CreatedPowerSchemes" /reg:32 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *{\([^}]*\)} *REG_SZ *\(.*\)$/\1 \2/p' | awk '{ $1 = tolower($1); print }' | LC_ALL=C sort
}
# What the power manager needs, by the system scheme each is a copy of.
expected_schemes="512a6ac6-efc1-4441-85c9-cccf29b69cd2 8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c High Performance Mode
78dfeb2f-e5a8-40dd-80b5-d35c5dd37a26 $balanced Entertainment Mode
8833ff12-feee-4f7d-8a41-af7dda3afae6 $balanced Quiet Office Mode
df011ed9-9131-49b9-8090-46963cfb65ce a1841308-3541-4fab-bc81-f71556f20b4a Battery Saving Mode"
without_source() { awk '{ $2 = ""; sub(/  /, " "); print }'; }

# Below HKLM\Software; the 32-bit view of it as Wine keeps it in its files.
own_key='Quellpad'
view32='Software\Wow6432Node'
run_key='Microsoft\Windows\CurrentVersion\Run'
uninstall_key='Microsoft\Windows\CurrentVersion\Uninstall\Quellpad'
display_clsid='{7160A13D-73DA-4CEA-95B9-37356478588A}'
class32="Software\\Classes\\Wow6432Node\\CLSID\\$display_clsid\\InprocServer32"
class64="Software\\Classes\\CLSID\\$display_clsid\\InprocServer32"

# ---- before the install ------------------------------------------------------------

# What Wine makes the first time a program runs (its audio devices, its
# display drivers' keys) is made before the snapshot: the panel that runs
# during the uninstall starts once here, and is ended.
start_panel() {
    (cd "$tmp" && timeout 900 "$wine64" "$x64_dir/quellpad.exe" >>"$tmp/programs.log" 2>&1) &
    background_pids+=($!)
    wait_until 60 panel_exists
}
if start_panel; then
    timeout 30 "$wine64" "$x64_dir/quellpadctl.exe" quit >/dev/null 2>&1
    wait_until 30 panel_gone || fail "the 64-bit panel did not end"
else
    fail "the 64-bit panel did not start"
fi
# The panel makes its settings key at start-up; a machine where it never ran
# has none.
run_wine64 reg delete 'HKCU\Software\Brivanta' /f >/dev/null
rm -f "$tmp/starts.log"
snapshot before

# ---- install ---------------------------------------------------------------------

note "starting the 32-bit setup under qemu (a minute or more)"
(cd "$tmp" && run_wine32 "$setup" /S >>"$tmp/setup.log")
status=$?
if [ $status -eq 0 ]; then pass "the 32-bit setup's silent install exits 0"; else fail "the silent install exited $status"; fi
settle

folder="$(reg_value system.reg "$view32\\$own_key" InstallDir)"
if [ "$folder" = 'C:\Program Files (x86)\Quellpad' ]; then
    pass "installed into $folder (the 32-bit Program Files)"
else
    fail "InstallDir in the 32-bit view is '$folder'"
    folder='C:\Program Files (x86)\Quellpad'
fi
folder_unix="$(unix_path "$folder")"

# Wine passes for Vista and later here: every companion but the colour
# engine, whose row the panel shows on XP only.
present="$(cd "$folder_unix" 2>/dev/null && ls | LC_ALL=C sort | tr '\n' ' ')"
want="quellpad-display-service.dll quellpad-hotkey.exe quellpad-power.exe quellpad.exe quellpadctl.exe uninstall.exe "
if [ "$present" = "$want" ]; then pass "$folder holds $present"; else fail "$folder holds '$present', not '$want'"; fi
# The machine field of each file's PE header: 0x014c, i386.
machine() { od -An -tx1 -j "$((16#$(od -An -tx4 -j 60 -N 4 "$1" | tr -d ' ') + 4))" -N 2 "$1" | tr -d ' '; }
if [ "$(machine "$folder_unix/quellpad.exe" 2>/dev/null)" = 4c01 ] &&
   [ "$(machine "$folder_unix/quellpad-display-service.dll" 2>/dev/null)" = 4c01 ]; then
    pass "the panel and the display service installed are the 32-bit ones"
else
    fail "the installed quellpad.exe or display service is not 32-bit"
fi

components="$(reg_value system.reg "$view32\\$own_key" Components)"
if [ "$components" = "hotkey,display,power," ] &&
   [ "$(reg_value system.reg "$view32\\$own_key" Version)" = 1.0.0 ]; then
    pass "the setup's own key in the 32-bit view: Components '$components', Version 1.0.0"
else
    fail "the setup's own key: Components '$components'"
fi
value="$(reg_value system.reg "$view32\\$uninstall_key" UninstallString)"
if [ "$value" = "\"$folder\\uninstall.exe\"" ] &&
   [ "$(reg_value system.reg "$view32\\$uninstall_key" DisplayName)" = Quellpad ] &&
   [ -n "$(reg_value system.reg "$view32\\$uninstall_key" EstimatedSize)" ]; then
    pass "Add/Remove Programs entry in the 32-bit view ($((16#$(reg_value system.reg "$view32\\$uninstall_key" EstimatedSize | sed 's/dword://'))) KB)"
else
    fail "Add/Remove Programs entry: uninstall string '$value'"
fi
missing_entries=()
for entry in "Quellpad=quellpad.exe" "Quellpad hot-key service=quellpad-hotkey.exe" "Quellpad power manager=quellpad-power.exe"; do
    [ "$(reg_value system.reg "$view32\\$run_key" "${entry%%=*}")" = "\"$folder\\${entry#*=}\"" ] ||
        missing_entries+=("${entry%%=*}")
done
entries="$(registry_lines | grep -cF "system.reg [$(reg_escape "$view32\\$run_key")] | \"Quellpad")"
if [ ${#missing_entries[@]} -eq 0 ] && [ "$entries" -eq 3 ]; then
    pass "Start-up entries in the 32-bit view: the panel, the hot-key service, the power manager"
else
    fail "$entries Start-up entries, missing: ${missing_entries[*]:-none}"
fi
links="$(cd "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quellpad" 2>/dev/null && ls | tr '\n' ',')"
if [ "$links" = "Quellpad.lnk,Show or hide Quellpad.lnk,Uninstall Quellpad.lnk," ]; then
    pass "Start-menu entries: $links"
else
    fail "Start-menu entries: '$links'"
fi
value="$(reg_value system.reg "$class32" @)"
if [ "$value" = "$folder\\quellpad-display-service.dll" ] &&
   [ "$(reg_value system.reg "$class32" ThreadingModel)" = Both ]; then
    pass "the 32-bit display service registered itself in the 32-bit view ($value, Both)"
else
    fail "the display service's registration in the 32-bit view is '$value'"
fi
leaked=()
for key in "Software\\$own_key" "Software\\$uninstall_key" "$class64"; do
    key_exists "$key" && leaked+=("$key")
done
registry_lines | grep -qF "system.reg [$(reg_escape "Software\\$run_key")] | \"Quellpad" && leaked+=("Run entries")
if [ ${#leaked[@]} -eq 0 ]; then
    pass "nothing of the setup's in the 64-bit view"
else
    fail "in the 64-bit view: ${leaked[*]}"
fi

made="$(power_schemes)"
if [ "$made" = "$expected_schemes" ]; then
    pass "the four power schemes made, each a copy of its system scheme and named:"
    printf '%s\n' "$made" | sed 's/^/        /'
else
    fail "power schemes in the prefix:"
    printf '%s\n' "$made" | sed 's/^/        /'
fi
if [ "$(recorded_schemes)" = "$(printf '%s\n' "$expected_schemes" | without_source)" ]; then
    pass "the setup recorded the four as its own"
else
    fail "the setup recorded: $(recorded_schemes | tr '\n' ';')"
fi

# ---- uninstall, with a scheme of ours active and a panel running --------------------

run_wine64 reg add 'HKCU\Software\Brivanta' /v LastDispMode /t REG_DWORD /d 3 /f >/dev/null
run_wine64 reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d 78dfeb2f-e5a8-40dd-80b5-d35c5dd37a26 /f >/dev/null
start_panel || fail "the 64-bit panel did not start before the uninstall"
short="$(run_wine64 winepath -s "$folder" | tr -d '\r')"
note "starting the 32-bit uninstaller under qemu (a minute or more)"
# Wine's trace of the processes it is asked to start shows whether the
# uninstaller asked for quellpadctl.
(cd "$tmp" && WINEDEBUG=-all,+process run_wine32 "$folder_unix/uninstall.exe" /S "_?=$short" >>"$tmp/setup.log")
status=$?
if [ $status -eq 0 ] && panel_gone; then
    pass "the silent uninstall exits 0; the running panel was ended"
elif [ $status -eq 0 ] && grep -q 'CreateProcessInternalW.*quellpadctl\.exe.* quit' "$tmp/wine.log"; then
    # A 32-bit program's 32-bit child does not start under this emulation:
    # it never reaches the loader wrapper (no start is written down), and
    # Wine's 32-bit loader run without qemu is refused by this kernel ("Exec
    # format error"). The 64-bit setup's check sees the quit through.
    pass "the silent uninstall exits 0; it found the running panel and started quellpadctl quit"
    note "      (a 32-bit child, which does not start here: it never reaches the qemu loader wrapper; Wine's trace:)"
    grep -E 'quellpadctl|err:|warn:process' "$tmp/wine.log" | grep -v 'rundll32' | head -n 8 | sed 's/^/        /'
    timeout 30 "$wine64" "$x64_dir/quellpadctl.exe" quit >/dev/null 2>&1
    wait_until 30 panel_gone || fail "the panel did not end"
else
    fail "the silent uninstall: status $status, panel window '$(panel_window)', quellpadctl not asked for"
fi
# In place, the uninstaller leaves itself and the folder to the caller.
rm -f "$folder_unix/uninstall.exe"
rmdir "$folder_unix" 2>/dev/null
settle
if [ "$(active_scheme)" = "$balanced" ] && [ -z "$(power_schemes)" ]; then
    pass "the four schemes deleted, the active one after making the balanced scheme active"
else
    fail "after the uninstall: active scheme $(active_scheme), schemes: $(power_schemes | tr '\n' ';')"
fi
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

# ---- what ran 32-bit ---------------------------------------------------------------

count="$(grep -c . "$tmp/starts.log" 2>/dev/null)"
note "32-bit processes started: ${count:-0}:"
sed 's/^/        /' "$tmp/starts.log" 2>/dev/null
# A quellpadctl that does start (where the emulation allows it) is the third.
if [ "${count:-0}" -le 3 ]; then
    pass "no more than the setup, the uninstaller and the panel's quellpadctl started 32-bit"
else
    fail "more 32-bit processes started than the setup, the uninstaller and the panel's quellpadctl"
fi

note "done: $failures failed"
[ $failures -eq 0 ]
