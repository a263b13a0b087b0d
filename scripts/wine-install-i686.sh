#!/usr/bin/env bash
# Checks the shipped 32-bit setup under 32-bit Wine, which qemu runs here, in
# a fresh prefix of its own on a virtual X display of its own:
#
#   scripts/wine-install-i686.sh [SETUP] [X64_DIR] [OUT_DIR]
#
# SETUP defaults to build-win-i686/quellpad-setup.exe, whose folder also holds
# the 32-bit test-only wine-test/powrprof.dll; X64_DIR (default
# build-win-x86_64) the 64-bit quellpad.exe and quellpadctl.exe, the panel
# that runs from the install's folder when the uninstaller comes. On failure the logs and the
# differences go to OUT_DIR (default: SETUP's folder/wine-install). Exits 0
# when every check passed, 1 when one failed or a build output is missing,
# and 77 when this machine cannot run it.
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
# those schemes active and a panel running from the install's folder, a
# silent uninstall in place (_?=): the panel found as ours and ended, the balanced
# scheme made active and the schemes deleted, and the prefix is as it was
# before the install (registry and file list compared) apart from the user's
# settings.
#
# Every 32-bit process start costs about a minute of CPU under the emulation,
# so the run starts as few as it can, and counts them through the loader
# wrapper: the setup and the uninstaller, which ask the programs to quit
# themselves (no quellpadctl). Everything else is 64-bit: the checks read the
# registry with the 64-bit reg.exe and Wine's own files, and the running
# panel is the 64-bit build's, copied into the install's folder, which the
# 32-bit uninstaller takes for ours (window classes, messages and process
# names cross the two architectures).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
source "$root/scripts/wine-setup-lib.sh"
setup="${1:-$root/build-win-i686/quellpad-setup.exe}"
x64_dir="$(absolute "${2:-$root/build-win-x86_64}")"
poll_interval=0.2
settle_limit=120
failure_logs="*.log *.diff"
log_as wine-install-i686

# ---- can this machine run it? ----------------------------------------------

need_wine32
need_tools Xvfb xdotool iconv
need_setup "$setup"
need_files "$(dirname "$setup")" wine-test/powrprof.dll
need_files "$x64_dir" quellpad.exe quellpadctl.exe
stop_if_missing "the 32-bit setup here" "(make bootstrap, make win)"
setup="$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")"

make_tmp quellpad-install32
keep_logs_in "${3:-$(dirname "$setup")/wine-install}"

# ---- the X display and the prefix ------------------------------------------------

start_xvfb
setup_environment
make_i686_prefix
# The 32-bit setup's system folder is syswow64.
use_test_powrprof "$(dirname "$setup")" "$syswow64"
# The folders the 32-bit half of wineboot would have written into the 32-bit
# view, where a 32-bit setup reads its Program Files.
if ! run_wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir \
        /d 'C:\Program Files (x86)' /f /reg:32 >/dev/null ||
   ! run_wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v CommonFilesDir \
        /d 'C:\Program Files (x86)\Common Files' /f /reg:32 >/dev/null; then
    fail "could not write the 32-bit view's Program Files"
fi
# The same wineboot registered Wine's COM classes in the 64-bit view only;
# the setup's Start-menu shortcuts need the shell link in the 32-bit one.
if ! run_wine reg add 'HKLM\Software\Classes\CLSID\{00021401-0000-0000-C000-000000000046}\InprocServer32' \
        /ve /d 'C:\windows\system32\shell32.dll' /f /reg:32 >/dev/null ||
   ! run_wine reg add 'HKLM\Software\Classes\CLSID\{00021401-0000-0000-C000-000000000046}\InprocServer32' \
        /v ThreadingModel /d Apartment /f /reg:32 >/dev/null; then
    fail "could not register the shell link for 32-bit programs"
fi
# Keys the 32-bit half would have made, which the setup adds to and the
# uninstaller leaves.
for key in Uninstall 'Explorer\User Shell Folders'; do
    run_wine reg add "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\$key" /f /reg:32 >/dev/null ||
        fail "could not make the 32-bit view's $key key"
done
system_schemes_only
# The setup and the uninstaller run 32-bit, and every 32-bit process start
# is written down.
use_qemu_loader "$tmp/starts.log"
setup_wine="$tmp/wine32"
setup_limit=$slow
settle
note "Wine prefix made, $(ls "$syswow64" | wc -l) 32-bit DLLs in syswow64, the test powrprof.dll among them"

drive_c="$WINEPREFIX/drive_c"

# Below HKLM\Software; the 32-bit view of it as Wine keeps it in its files.
own_key='Quellpad'
view32='Software\Wow6432Node'
run_key='Microsoft\Windows\CurrentVersion\Run'
uninstall_key='Microsoft\Windows\CurrentVersion\Uninstall\Quellpad'
display_clsid='{7160A13D-73DA-4CEA-95B9-37356478588A}'
class32="Software\\Classes\\Wow6432Node\\CLSID\\$display_clsid\\InprocServer32"
class64="Software\\Classes\\CLSID\\$display_clsid\\InprocServer32"

# ---- before the install ------------------------------------------------------------

# The panel that runs during the uninstall runs once before the snapshot.
first_panel_run "$x64_dir" "the 64-bit"
rm -f "$tmp/starts.log"
snapshot before

# ---- install ---------------------------------------------------------------------

note "starting the 32-bit setup under qemu (a minute or more)"
install
status=$?
if [ $status -eq 0 ]; then pass "the 32-bit setup's silent install exits 0"; else fail "the silent install exited $status"; fi
settle

folder="$(stored_value system.reg "$view32\\$own_key" InstallDir)"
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
want="quellpad-display-service.dll quellpad-hotkey.exe quellpad-power.exe quellpad-uninstall.exe quellpad.exe quellpadctl.exe "
if [ "$present" = "$want" ]; then pass "$folder holds $present"; else fail "$folder holds '$present', not '$want'"; fi
# The machine field of each file's PE header: 0x014c, i386.
machine() { od -An -tx1 -j "$((16#$(od -An -tx4 -j 60 -N 4 "$1" | tr -d ' ') + 4))" -N 2 "$1" | tr -d ' '; }
if [ "$(machine "$folder_unix/quellpad.exe" 2>/dev/null)" = 4c01 ] &&
   [ "$(machine "$folder_unix/quellpad-display-service.dll" 2>/dev/null)" = 4c01 ]; then
    pass "the panel and the display service installed are the 32-bit ones"
else
    fail "the installed quellpad.exe or display service is not 32-bit"
fi

components="$(stored_value system.reg "$view32\\$own_key" Components)"
# The build's version: four fields, the last the build number.
version="$(stored_value system.reg "$view32\\$own_key" Version)"
if [ "$components" = "hotkey,display,power," ] && [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    pass "the setup's own key in the 32-bit view: Components '$components', Version $version"
else
    fail "the setup's own key: Components '$components', Version '$version'"
fi
value="$(stored_value system.reg "$view32\\$uninstall_key" UninstallString)"
if [ "$value" = "\"$folder\\quellpad-uninstall.exe\"" ] &&
   [ "$(stored_value system.reg "$view32\\$uninstall_key" DisplayName)" = Quellpad ] &&
   [ -n "$(stored_value system.reg "$view32\\$uninstall_key" EstimatedSize)" ]; then
    pass "Add/Remove Programs entry in the 32-bit view ($((16#$(stored_value system.reg "$view32\\$uninstall_key" EstimatedSize | sed 's/dword://'))) KB)"
else
    fail "Add/Remove Programs entry: uninstall string '$value'"
fi
missing_entries=()
for entry in "Quellpad=quellpad.exe" "Quellpad hot-key service=quellpad-hotkey.exe" "Quellpad power manager=quellpad-power.exe"; do
    [ "$(stored_value system.reg "$view32\\$run_key" "${entry%%=*}")" = "\"$folder\\${entry#*=}\"" ] ||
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
value="$(stored_value system.reg "$class32" @)"
if [ "$value" = "$folder\\quellpad-display-service.dll" ] &&
   [ "$(stored_value system.reg "$class32" ThreadingModel)" = Both ]; then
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
if [ "$(recorded_schemes /reg:32)" = "$(printf '%s\n' "$expected_schemes" | without_source)" ]; then
    pass "the setup recorded the four as its own"
else
    fail "the setup recorded: $(recorded_schemes /reg:32 | tr '\n' ';')"
fi

# ---- uninstall, with a scheme of ours active and a panel running --------------------

run_wine reg add 'HKCU\Software\Brivanta' /v LastDispMode /t REG_DWORD /d 3 /f >/dev/null
run_wine reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d 78dfeb2f-e5a8-40dd-80b5-d35c5dd37a26 /f >/dev/null
# The uninstaller ends only a panel run from the install's folder (not the
# maker's program of the same window class): the 64-bit one is put there.
cp "$x64_dir/quellpad.exe" "$folder_unix/quellpad.exe"
background_limit=900 start_background "$tmp/panel.status" "$folder\\quellpad.exe"
wait_until 60 panel_exists || fail "the 64-bit panel did not start before the uninstall"
note "starting the 32-bit uninstaller under qemu (a minute or more)"
uninstall "$folder"
status=$?
if [ $status -eq 0 ] && wait_until 30 panel_gone; then
    pass "the silent uninstall exits 0; it found the panel running from its folder and ended it"
else
    fail "the silent uninstall: status $status, panel window '$(panel_window)'"
    WINE_TIMEOUT=30 run_wine "$x64_dir/quellpadctl.exe" quit >/dev/null
fi
settle
check_uninstalled "the four schemes"

# ---- what ran 32-bit ---------------------------------------------------------------

count="$(grep -c . "$tmp/starts.log" 2>/dev/null)"
note "32-bit processes started: ${count:-0}:"
sed 's/^/        /' "$tmp/starts.log" 2>/dev/null
if [ "${count:-0}" -le 2 ]; then
    pass "no more than the setup and the uninstaller started 32-bit"
else
    fail "more 32-bit processes started than the setup and the uninstaller"
fi

finish
