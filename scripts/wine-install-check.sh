#!/usr/bin/env bash
# Checks the 64-bit setup under 64-bit Wine, in a fresh prefix of its own on a
# virtual X display of its own:
#
#   scripts/wine-install-check.sh [SETUP] [OUT_DIR]
#
# SETUP defaults to build-win-x86_64/quellpad-setup.exe, whose folder also
# holds the programs and the test-only wine-test/powrprof.dll; on failure the
# logs and the differences go to OUT_DIR (default: SETUP's folder/wine-install).
# Exits 0 when every check passed, 1 when one failed or a build output is
# missing, and 77 when this machine cannot run it (no wine64, Xvfb or xdotool,
# or no makensis, without which the build makes no setup).
#
# Wine's PowrProf cannot make power schemes, so the prefix gets the test-only
# powrprof.dll, which keeps them in the registry, with the system's schemes
# only. The run: setups that stop at once (an unknown companion's name), the
# prefix untouched; a silent install into Program Files; the files, the registry
# entries, the Start-up entries, the display service's registration and the
# four power schemes made, named and recorded are there; everything is
# started from its Start-up entry and the panel toggles; a second silent
# install over the running programs (an upgrade in place, making no scheme);
# a silent uninstall with one of the schemes active, after which the prefix
# is as it was before the install (registry and file list compared) apart
# from the user's settings. Then, with two of the schemes made by someone
# else, an install of the panel alone into a folder given with /D=, the
# companions added and taken away again (the two missing schemes made and
# recorded), and an uninstall that is asked to remove the user's settings
# too, after which nothing at all differs (the two others kept); an install
# without companions and brightness through Windows off, kept by an upgrade.
# One install per machine: into a folder named outside the code page (whose
# panel switches the resolution through the display service), an orphan
# left there by an install into a folder holding another program's files
# (an uninstall.exe among them), the orphan's uninstaller taking nothing of
# the other's, and an install back into the first folder removing the
# other first. Then the defaults on machines with the vendor's parts (their
# windows, their keys, the display class registered by another file), as on
# XP, each installed and removed, and the maker's display class registered
# after ours, which upgrades and the uninstall leave. Then files in use (the
# panel on another desktop): the upgrade and the uninstall finish at the
# restart and say so. Then upgrades, moves and command lines, each case left
# as it found the prefix: an upgrade from the last release's setup (built
# from its commit) with the maker's display class over ours and its
# brightness choice in HKCU; a newer version installed; the maker's
# programs running through an upgrade and the uninstall; the folder by its
# short name; setups at once; a folder deleted by hand; a move keeping the
# schemes; the maker's power manager come since; files held open (the
# test-only wine-test/hold-file.exe) by a change of companions, an upgrade
# and a move; a quoted /D=; an uninstaller copied elsewhere. Last, the setup
# driven through its pages with the keyboard, whose finish page starts the
# programs.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
source "$root/scripts/wine-setup-lib.sh"
setup="${1:-$root/build-win-x86_64/quellpad-setup.exe}"
wine_timeout=120
failure_logs="*.log *.diff"
log_as wine-install

need_wine
need_tools Xvfb xdotool xwininfo
need_setup "$setup"
need_files "$(dirname "$setup")" wine-test/powrprof.dll wine-test/hold-file.exe quellpad-color.exe quellpad-power.exe
# The last release, which an upgrade is tried from: its setup built from its
# commit (the last before the setup kept its choices machine-wide and owned
# only what it made), once, into the build folder. When the next release is
# made, its commit goes here.
earlier_commit=c9f07234612e28c7d20d9722c1470d1d0eaccd4f
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_outputs[@]} -eq 0 ]; then
    note "the last release's setup, from $earlier_commit (built once, some minutes)"
    earlier_setup="$(bash "$root/scripts/build-earlier-setup.sh" "$earlier_commit" "$(dirname "$setup")/earlier")"
    case $? in
        0) ;;
        77) missing+=("a tool to build the last release's setup (above)") ;;
        *) missing_outputs+=("the last release's setup (commit $earlier_commit, above)") ;;
    esac
fi
stop_if_missing
setup="$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")"

make_tmp quellpad-install
keep_logs_in "${2:-$(dirname "$setup")/wine-install}"
# -noreset: the notebook's modes stay when the last program leaves.
start_xvfb -noreset
add_notebook_modes
# Folder names outside the system's code page reach Wine as UTF-8.
export LC_ALL=C.UTF-8
setup_environment
new_prefix
use_test_powrprof "$(dirname "$setup")"
system_schemes_only
settle
note "Wine prefix made, with the test powrprof.dll"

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

# ---- helpers ----------------------------------------------------------------------

# Another program's files in the install's folder, which stay.
others_files=()

run_key='Software\Microsoft\Windows\CurrentVersion\Run'
# Where the display service's class is registered by another file.
display_elsewhere=""
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellpad'
display_clsid='{7160A13D-73DA-4CEA-95B9-37356478588A}'

# A scheme as another program would have made it: GUID NAME.
add_scheme() {
    run_wine reg add "$schemes_key\\$1" /v FriendlyName /t REG_BINARY \
        /d "$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n')0000" /f >/dev/null
}
# SCHEMES and RECORDED as power_schemes() and recorded_schemes() print them.
check_schemes() {  # WHEN SCHEMES RECORDED
    local made recorded
    made="$(power_schemes)"
    recorded="$(recorded_schemes)"
    if [ "$made" = "$2" ] && [ "$recorded" = "$3" ]; then
        pass "$1: power schemes $(printf '%s\n' "$made" | grep -c .), $(printf '%s\n' "$recorded" | grep -c .) of them recorded as the setup's own"
    else
        fail "$1: power schemes (GUID, copy of, name), then those recorded as the setup's:"
        printf '%s\n' "$made" "--" "$recorded" | sed 's/^/        /'
    fi
}

# Starts every Start-up entry the setup wrote, as the session's start would.
start_entries() {
    local name command
    settle
    for name in "Quellpad power manager" "Quellpad colour engine" "Quellpad hot-key service" "Quellpad"; do
        command="$(stored_value system.reg "$run_key" "$name")"
        [ -n "$command" ] || continue
        command="${command#\"}"
        command="${command%\"}"
        start_background "$tmp/entries.status" "$command"
    done
}

first_panel_run "$build_dir" "the build's own"

snapshot before

# ---- setups that stop before doing anything ----------------------------------------

# Each case: what it is, the setup's arguments, and the environment it runs
# in (VARIABLE=VALUE, or nothing); each exits 2 and the prefix is as before.
# (A limited account cannot be had here: Wine gives every process an
# administrator's full token.)
refused_cases=(
    "an unknown companion in /COMPONENTS=|/COMPONENTS=hotkey,dispaly|"
    "a name with a blank in /COMPONENTS=|/COMPONENTS=hotkey,display power|"
    "a drive's root in /D=|/D=C:\\|"
    "a relative folder in /D=|/D=Quellpad|"
    "a file in /D=|/D=C:\\windows\\win.ini|"
    "a folder too long to start programs from in /D=|/D=C:$(printf '\\folder%03d' $(seq 1 24))|"
    "/WINDOWSBRIGHTNESS=yes|/WINDOWSBRIGHTNESS=yes|"
    "/WINDOWSBRIGHTNESS=on|/WINDOWSBRIGHTNESS=on|"
    "/WINDOWSBRIGHTNESS=true|/WINDOWSBRIGHTNESS=true|"
)
for case in "${refused_cases[@]}"; do
    IFS='|' read -r what arguments environment <<<"$case"
    (
        [ -n "$environment" ] && export "$environment"
        install $arguments
    )
    status=$?
    if [ $status -eq 2 ] && same_as before ""; then
        pass "$what: the setup stops with exit code 2, nothing installed"
    else
        fail "$what: the setup exited $status (differences above)"
    fi
done

# ---- install ---------------------------------------------------------------------

install
status=$?
folder='C:\Program Files\Quellpad'
folder_unix="$(unix_path "$folder")"
if [ $status -eq 0 ]; then pass "silent install exits 0"; else fail "silent install exited $status"; fi

check_installed() {  # WHEN COMPANION...: what an install with those companions wrote
    local when=$1
    shift
    local expected=(quellpad.exe quellpadctl.exe quellpad-uninstall.exe "${others_files[@]}") names=(Quellpad) companion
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
    value="$(stored_value system.reg "$uninstall_key" UninstallString)"
    if [ "$value" = "\"$folder\\quellpad-uninstall.exe\"" ] &&
       [ "$(stored_value system.reg "$uninstall_key" DisplayName)" = Quellpad ] &&
       [ -n "$(stored_value system.reg "$uninstall_key" DisplayVersion)" ] &&
       [ -n "$(stored_value system.reg "$uninstall_key" EstimatedSize)" ]; then
        pass "$when: Add/Remove Programs entry (version $(stored_value system.reg "$uninstall_key" DisplayVersion), $((16#$(stored_value system.reg "$uninstall_key" EstimatedSize | sed 's/dword://'))) KB)"
    else
        fail "$when: Add/Remove Programs entry: uninstall string '$value'"
    fi
    local name missing_entries=() entries
    for name in "${names[@]}"; do
        case "$(stored_value system.reg "$run_key" "$name")" in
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
    value="$(stored_value system.reg "Software\\Classes\\CLSID\\$display_clsid\\InprocServer32" @)"
    case " $* " in
        *" display "*)
            if [ "$value" = "$folder\\quellpad-display-service.dll" ]; then
                pass "$when: the display service is registered ($value)"
            else
                fail "$when: the display service's registration is '$value'"
            fi ;;
        *) [ "$value" = "$display_elsewhere" ] ||
               fail "$when: the display service's class is '$value', not '$display_elsewhere', though not chosen" ;;
    esac
}
check_installed "install" "${defaults[@]}"
check_schemes "install" "$expected_schemes" "$(printf '%s\n' "$expected_schemes" | without_source)"
# Brightness through Windows for every user: machine-wide, chosen here
# (no brightness driver), nothing in the installing account's own key.
check_brightness() {  # WHEN 1|0
    local value
    value="$(stored_value system.reg 'Software\Quellpad' UseWindowsBrightness)"
    if [ "$value" = "dword:0000000$2" ] && [ -z "$(stored_value user.reg 'Software\Brivanta' UseWindowsBrightness)" ]; then
        pass "$1: brightness through Windows $2 for every user (HKLM), none in the installing account's HKCU"
    else
        fail "$1: HKLM UseWindowsBrightness '$value', HKCU '$(stored_value user.reg 'Software\Brivanta' UseWindowsBrightness)'"
    fi
}
check_brightness "install" 1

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

# The user names a scheme as he likes; the upgrade finds them all and makes
# none again.
add_scheme 8833ff12-feee-4f7d-8a41-af7dda3afae6 "My quiet mode"
install
status=$?
if [ $status -eq 0 ] && panel_gone; then
    pass "a second install over the running programs exits 0; the panel was ended"
else
    fail "the second install: status $status, panel window '$(panel_window)'"
fi
check_installed "upgrade" "${defaults[@]}"
check_schemes "upgrade" "$(printf '%s\n' "$expected_schemes" | sed 's/Quiet Office Mode$/My quiet mode/')" \
    "$(printf '%s\n' "$expected_schemes" | without_source)"

# ---- uninstall ---------------------------------------------------------------------

start_entries
wait_until 60 panel_exists || fail "the panel did not start again"
run_wine reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d 78dfeb2f-e5a8-40dd-80b5-d35c5dd37a26 /f >/dev/null
uninstall "$folder"
status=$?
if [ $status -eq 0 ] && panel_gone; then pass "silent uninstall exits 0; the panel was ended"; else fail "silent uninstall exited $status"; fi
check_uninstalled "the schemes"

# ---- /D=, chosen companions, and an uninstall that removes the settings -------

# Two of the schemes the power manager needs, made by another program.
add_scheme 512a6ac6-efc1-4441-85c9-cccf29b69cd2 "High Performance Mode"
add_scheme df011ed9-9131-49b9-8090-46963cfb65ce "Battery Saving Mode"
others="512a6ac6-efc1-4441-85c9-cccf29b69cd2 - High Performance Mode
df011ed9-9131-49b9-8090-46963cfb65ce - Battery Saving Mode"
# The last resolution stays from the first uninstall; this one is asked to
# remove it.
run_wine reg delete 'HKCU\Software\Brivanta' /f >/dev/null
snapshot before_others
run_wine reg add 'HKCU\Software\Brivanta' /v LastDispMode /t REG_DWORD /d 3 /f >/dev/null

folder='C:\Quellpad'
install /COMPONENTS= /WINDOWSBRIGHTNESS=0 "/D=$folder"
status=$?
folder_unix="$(unix_path "$folder")"
if [ $status -eq 0 ]; then
    check_installed "/D= and no companion"
else
    fail "the install with /D= and no companion exited $status"
fi
# Without options an upgrade keeps both choices.
install
status=$?
if [ $status -eq 0 ]; then
    check_installed "an upgrade of an install without companions"
    check_brightness "that upgrade" 0
else
    fail "the upgrade of the install without companions exited $status"
fi
# Chosen on the command line, companions join an install in place.
install /COMPONENTS=hotkey,display,color,power
status=$?
if [ $status -eq 0 ]; then
    check_installed "every companion added" "${built[@]}"
    check_schemes "every companion added, two schemes there" \
        "$(printf '%s\n' "$others" "$(printf '%s\n' "$expected_schemes" | grep -E 'Entertainment|Quiet')" | LC_ALL=C sort)" \
        "$(printf '%s\n' "$expected_schemes" | grep -E 'Entertainment|Quiet' | without_source)"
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
if [ $status -eq 0 ] && same_as before_others ""; then
    pass "an uninstall asked to remove the settings leaves the prefix exactly as before, the others' schemes kept"
else
    fail "the uninstall with /REMOVESETTINGS: status $status, differences above"
fi

# ---- one install per machine, in folders shared with others ----------------------

# C:\Tools holds another program's files, an uninstall.exe among them; the
# other folder's name is outside the system's code page. The setup's own
# files are counted for Add/Remove Programs, the others' stay untouched.
tools='C:\Tools'
tools_unix="$(unix_path "$tools")"
mkdir -p "$tools_unix"
printf 'another program\n' >"$tools_unix/uninstall.exe"
printf 'notes\n' >"$tools_unix/notes.txt"
snapshot before_copies
copy='C:\Квелпад'
in_folder() {  # FOLDER: the folder of the checks that follow
    folder=$1
    folder_unix="$(unix_path "$folder")"
    others_files=()
    [ "$folder" = "$tools" ] && others_files=(notes.txt uninstall.exe)
}
check_own_size() {  # WHEN: EstimatedSize counts the setup's files only
    local bytes=0 file kb
    for file in $(cd "$folder_unix" && ls quellpad*); do bytes=$((bytes + $(stat -c %s "$folder_unix/$file"))); done
    kb=$((16#$(stored_value system.reg "$uninstall_key" EstimatedSize | sed 's/dword://')))
    if [ "$kb" -eq $(((bytes + 1023) / 1024)) ]; then
        pass "$1: Add/Remove Programs counts the setup's $kb KB only"
    else
        fail "$1: Add/Remove Programs says $kb KB, the setup's files are $bytes bytes"
    fi
}
others_untouched() {  # WHEN
    if [ "$(cat "$tools_unix/uninstall.exe" "$tools_unix/notes.txt" 2>/dev/null)" = "another program
notes" ]; then
        pass "$1: the other program's uninstall.exe and notes are untouched"
    else
        fail "$1: the other program's files in $tools were changed"
    fi
}

# The display service registered from the folder outside the code page: the
# panel switches the resolution through it.
in_folder "$copy"
install "/D=$copy"
status=$?
[ $status -eq 0 ] || fail "the install into $copy exited $status"
check_installed "a folder outside the code page" "${defaults[@]}"
start_entries
if wait_until 60 panel_exists && hidden; then
    run_wine "$folder_unix/quellpadctl.exe" toggle >/dev/null
    wait_until 10 shown
    follow_panel
    click_panel 478 204
    if ! wait_until 10 screen_is 800x600; then
        fail "from $copy a click on 800x600 left the screen at $(current_size)"
    elif follow_panel && click_panel 667 204 && wait_until 10 screen_is 1024x600; then
        pass "from $copy the panel switched the resolution through the display service (800x600 and back to 1024x600)"
    else
        fail "from $copy a click on 1024x600 left the screen at $(current_size)"
    fi
else
    fail "the panel did not start from $copy"
fi
# Ended, as an install elsewhere that does not know of them would not.
for program in quellpadctl.exe quellpad-hotkey.exe quellpad-power.exe; do
    WINE_TIMEOUT=30 run_wine "$folder_unix/$program" quit >/dev/null
done
settle

# An install the setup does not know of (its key's InstallDir gone) is left
# as an orphan, with its own uninstaller, by an install into Tools; the
# display class stays the orphan's, a file other than Tools' own.
run_wine reg delete 'HKLM\Software\Quellpad' /v InstallDir /f >/dev/null
without_display=$(printf '%s\n' "${defaults[@]}" | grep -vx display)
display_elsewhere="$copy\quellpad-display-service.dll"
in_folder "$tools"
install "/D=$tools"
status=$?
[ $status -eq 0 ] || fail "the install into $tools exited $status"
check_installed "into a folder with others' files, an orphan elsewhere" $without_display
check_own_size "there"
others_untouched "the install"
# The orphan's uninstaller ends the programs and takes its own files and
# class; every entry stays Tools'.
uninstall "$copy"
status=$?
[ $status -eq 0 ] || fail "the orphan's uninstall exited $status"
display_elsewhere=""
check_installed "after the orphan in $copy was uninstalled" $without_display
run_wine reg query 'HKLM\Software\Quellpad' /v InstallDir >/dev/null ||
    fail "the orphan's uninstaller removed the setup's key"

# An install back into the other folder finds the one in Tools and removes
# it first (the companions as Tools had them).
in_folder "$copy"
install "/D=$copy"
status=$?
[ $status -eq 0 ] || fail "the install back into $copy exited $status"
if [ "$(cd "$tools_unix" && ls | tr '\n' ' ')" = "notes.txt uninstall.exe " ]; then
    pass "the install into $copy removed the earlier one in $tools first"
else
    fail "$tools holds $(cd "$tools_unix" && ls | tr '\n' ' ')"
fi
check_installed "back in $copy" $without_display
uninstall "$copy"
status=$?
others_untouched "the uninstalls"
if [ $status -eq 0 ] && same_as before_copies "$settings_pattern"; then
    pass "after those installs and uninstalls the prefix is as before them, the user's settings aside"
else
    fail "the installs into $tools and $copy: the last uninstall exited $status, differences above"
fi
rm -rf "$tools_unix"
run_wine reg delete 'HKCU\Software\Brivanta' /f >/dev/null
in_folder 'C:\Program Files\Quellpad'

# ---- the defaults on notebooks with the vendor's parts ---------------------------

# The vendor's programs are stood in for by ours run from the build (the
# same window classes); their keys and the display class are written with
# reg.exe. NAME on|off.
vendor_window() { [ "$(window_count "$1")" -ge 1 ]; }  # TITLE
no_vendor_window() { ! vendor_window "$1"; }
vendor_part() {
    case $1:$2 in
        power-window:on | color-window:on)
            local program=quellpad-power.exe title=OhmBerry
            [ "$1" = color-window ] && program=quellpad-color.exe title=TINTARO
            background_limit=600 start_background "$tmp/vendor.status" "$build_dir/$program"
            wait_until 60 vendor_window "$title" || fail "$program did not start" ;;
        power-window:off) run_wine "$build_dir/quellpad-power.exe" quit; wait_until 30 no_vendor_window OhmBerry ;;
        color-window:off) run_wine "$build_dir/quellpad-color.exe" quit; wait_until 30 no_vendor_window TINTARO ;;
        power-key:on) run_wine reg add 'HKLM\Software\TORQUA' /v InstallDir /d 'C:\Vendor' /f ;;
        power-key:off) run_wine reg delete 'HKLM\Software\TORQUA' /f ;;
        color-key:on) run_wine reg add 'HKLM\Software\ZEL0100' /v InstallDir /d 'C:\Vendor' /f ;;
        color-key:off) run_wine reg delete 'HKLM\Software\ZEL0100' /f ;;
        # The maker's DLL is there: a class naming a file that is gone is
        # no one's, and the setup takes it over.
        display-elsewhere:on)
            display_elsewhere='C:\Vendor\display.dll'
            mkdir -p "$drive_c/Vendor" && printf 'the maker'"'"'s display service\n' >"$drive_c/Vendor/display.dll"
            run_wine reg add "HKLM\\Software\\Classes\\CLSID\\$display_clsid\\InprocServer32" /ve /d "$display_elsewhere" /f ;;
        display-local-server:on)
            run_wine reg add "HKLM\\Software\\Classes\\CLSID\\$display_clsid\\LocalServer32" /ve /d 'C:\Vendor\display.exe' /f ;;
        display-*:off)
            display_elsewhere=""
            rm -rf "$drive_c/Vendor"
            run_wine reg delete "HKLM\\Software\\Classes\\CLSID\\$display_clsid" /f ;;
        # The user's settings, which our own companions write too: no sign.
        settings:on)
            run_wine reg add 'HKCU\Software\TORQUA' /v CurrentStep /d 3 /f &&
                run_wine reg add 'HKCU\Software\ZEL0100' /v TINTARO_MODE /t REG_DWORD /d 2 /f ;;
        settings:off) run_wine reg delete 'HKCU\Software\TORQUA' /f && run_wine reg delete 'HKCU\Software\ZEL0100' /f ;;
    esac >/dev/null
}

# Each case: the Windows Wine passes for, the vendor's parts present, and
# the companions a silent install then chooses: those whose vendor part is
# present start unticked. As on XP, where the colour engine is ticked too
# (the first install above is the case of Vista without any vendor part).
# Each part of a case concerns another companion, so each shows by itself.
vendor_cases=(
    "winxp64|color-window power-key display-elsewhere|hotkey"
    "winxp64|color-key power-window display-local-server|hotkey"
    "winxp64|settings|hotkey display color power"
)
folder='C:\Program Files\Quellpad'
folder_unix="$(unix_path "$folder")"
snapshot before_vendor
for case in "${vendor_cases[@]}"; do
    IFS='|' read -r version parts chosen <<<"$case"
    run_wine reg add 'HKCU\Software\Wine' /v Version /d "$version" /f >/dev/null
    for part in $parts; do vendor_part "$part" on; done
    when="$version with $parts"
    install
    status=$?
    # The checks read Wine's files once every process has ended: the
    # vendor's programs end for them and run again for the uninstall.
    windows=$(printf '%s\n' $parts | grep -e '-window$')
    for part in $windows; do vendor_part "$part" off; done
    if [ $status -eq 0 ]; then
        # Only what this build made.
        check_installed "$when" $(printf '%s\n' $chosen | grep -xF -f <(printf '%s\n' "${built[@]}"))
        # On XP, or without the power manager, none (the others' two stay).
        schemes="$(power_schemes)"
        [ "$schemes" = "$others" ] || fail "$when: power schemes: $(printf '%s' "$schemes" | tr '\n' ';')"
    else
        fail "$when: the silent install exited $status"
    fi
    for part in $windows; do vendor_part "$part" on; done
    uninstall "$folder"
    status=$?
    [ $status -eq 0 ] || fail "$when: the silent uninstall exited $status"
    for part in $parts; do
        case $part in
            power-window) vendor_window OhmBerry || fail "$when: the uninstall ended the vendor's power manager" ;;
            color-window) vendor_window TINTARO || fail "$when: the uninstall ended the vendor's colour engine" ;;
        esac
        vendor_part "$part" off
    done
done
run_wine reg delete 'HKCU\Software\Wine' /v Version /f >/dev/null

# The maker's display service registered after ours: a plain upgrade leaves
# the display service out, the class the maker's; one that asks for it
# installs the file but registers nothing over the maker's; the uninstall
# leaves the class.
class_value() { stored_value system.reg "Software\\Classes\\CLSID\\$display_clsid\\InprocServer32" @; }
install
vendor_part display-elsewhere on
install
status=$?
[ $status -eq 0 ] || fail "the upgrade after the maker's display service came exited $status"
check_installed "an upgrade after the maker's display service came" $(printf '%s\n' "${defaults[@]}" | grep -vx display)
install /COMPONENTS=hotkey,display,power
status=$?
if [ $status -eq 0 ] && [ -f "$folder_unix/quellpad-display-service.dll" ] && [ "$(class_value)" = "$display_elsewhere" ]; then
    pass "asked for the display service, the setup installs it and leaves the maker's class ($display_elsewhere)"
else
    fail "asked for the display service: status $status, the class is '$(class_value)'"
fi
uninstall "$folder"
status=$?
if [ $status -eq 0 ] && [ "$(class_value)" = "$display_elsewhere" ]; then
    pass "the uninstall leaves the maker's class"
else
    fail "the uninstall: status $status, the class is '$(class_value)'"
fi
vendor_part display-elsewhere off

if same_as before_vendor ""; then
    pass "after those installs and uninstalls the prefix is as before them"
else
    fail "the installs with the vendor's parts left the differences above"
fi

# ---- files in use ---------------------------------------------------------------------

# The panel runs where the setup cannot see its window (another desktop), so
# its file stays in use. The upgrade puts the new file beside it, which
# replaces it when Windows starts again (wineboot -r is the restart here),
# and says so with exit code 3010 (194, its low byte, to this shell). The
# uninstall deletes what it can and the rest at the restart, keeps the
# install listed with its uninstaller until then, and has that run once
# more after the restart, which ends it.
snapshot before_in_use
install /COMPONENTS=
[ $? -eq 0 ] || fail "the install of the panel alone exited $?"
# The installed panel marked, so that its replacement shows.
printf 'x' >>"$folder_unix/quellpad.exe"
settings_key_made() { run_wine reg query 'HKCU\Software\Brivanta' >/dev/null 2>&1; }
hidden_panel() {
    run_wine reg delete 'HKCU\Software\Brivanta' /f >/dev/null 2>&1
    rm -f "$tmp/hidden.status"
    background_log=hidden.log start_background "$tmp/hidden.status" explorer /desktop=Hidden,640x480 "$folder\quellpad.exe"
    wait_until 60 settings_key_made || fail "the panel did not start on another desktop"
}
end_hidden_panel() {
    run_wine taskkill /f /im quellpad.exe >/dev/null
    settle
}
pending() { run_wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | grep -o 'quellpad[^\\]*' | tr '\n' ' '; }
restart() { settle; WINE_TIMEOUT=120 run_wine wineboot -r >/dev/null; settle; }

hidden_panel
install /COMPONENTS=
status=$?
if [ $status -eq 194 ] && [ -f "$folder_unix/quellpad.exe.new" ] && [ -n "$(pending)" ]; then
    pass "an upgrade with the panel's file in use exits 3010; at the restart: $(pending)"
else
    fail "the upgrade with the panel's file in use exited $status; at the restart: '$(pending)'"
fi
end_hidden_panel
restart
if cmp -s "$folder_unix/quellpad.exe" "$build_dir/quellpad.exe" && [ ! -e "$folder_unix/quellpad.exe.new" ]; then
    pass "after the restart the new quellpad.exe is in place"
else
    fail "after the restart: $(cd "$folder_unix" && ls | tr '\n' ' ')"
fi

hidden_panel
run_setup "$folder_unix/quellpad-uninstall.exe" /S "_?=$(run_wine winepath -s "$folder" | tr -d '\r')"
status=$?
# Read live: the registry files are written once every program has ended.
entry="$(reg_value "HKLM\\$uninstall_key" DisplayName)"
again="$(run_wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce' /v 'Quellpad uninstall' | tr -d '\r' | sed -n 's/.*REG_SZ *//p')"
if [ $status -eq 194 ] && [ -f "$folder_unix/quellpad.exe" ] && [ ! -e "$folder_unix/quellpadctl.exe" ] &&
   [ -f "$folder_unix/quellpad-uninstall.exe" ] && [ "$entry" = Quellpad ] && [ -n "$again" ] &&
   ! run_wine reg query "HKLM\\$run_key" /v Quellpad >/dev/null; then
    pass "an uninstall with the panel's file in use exits 3010, keeps the install listed and runs again after the restart ($again)"
else
    fail "the uninstall with the panel's file in use: status $status, files $(cd "$folder_unix" && ls | tr '\n' ' '), entry '$entry', again '$again'"
fi
end_hidden_panel
restart
# Run again, not in place, the uninstaller ran from its copy in the
# temporary folder, which it leaves there, as it always does then.
restart
if same_as before_in_use "$settings_pattern|/Temp/~nsu"; then
    pass "after the restart the uninstall is complete: the prefix is as before the install"
else
    fail "after the restart the uninstall left the differences above"
fi

# ---- upgrades from the last release, the maker's running programs, moves ----------

# The prefix without an install, as the cases below leave it each time:
# the system's schemes only (the other program's two go).
in_folder 'C:\Program Files\Quellpad'
run_wine reg delete 'HKCU\Software\Brivanta' /f >/dev/null 2>&1
delete_made_schemes() {
    local guid
    for guid in $(power_schemes | cut -d' ' -f1); do run_wine reg delete "$schemes_key\\$guid" /f >/dev/null; done
    system_schemes_only
}
delete_made_schemes
snapshot before_faults
class_key="HKLM\\Software\\Classes\\CLSID\\$display_clsid"
installed_version() { stored_value system.reg "$uninstall_key" DisplayVersion; }
# Every entry the setup made names FOLDER: the Start-up entries, the
# Add/Remove Programs entry, the setup's key and, given "class", the class.
entries_in() {  # FOLDER [class]
    local name value bad=()
    settle
    for name in Quellpad "Quellpad hot-key service" "Quellpad colour engine" "Quellpad power manager"; do
        value="$(stored_value system.reg "$run_key" "$name")"
        case $value in "" | "\"$1\\"*) ;; *) bad+=("$name: $value") ;; esac
    done
    [ -n "$(stored_value system.reg "$run_key" Quellpad)" ] || bad+=("no Start-up entry")
    [ "$(stored_value system.reg "$uninstall_key" InstallLocation)" = "$1" ] || bad+=("InstallLocation")
    [ "$(stored_value system.reg 'Software\Quellpad' InstallDir)" = "$1" ] || bad+=("InstallDir $(stored_value system.reg 'Software\Quellpad' InstallDir)")
    if [ "${2:-}" = class ]; then
        [ "$(class_value)" = "$1\\quellpad-display-service.dll" ] || bad+=("class $(class_value)")
    fi
    [ ${#bad[@]} -eq 0 ] || { note "      not in $1: ${bad[*]}"; return 1; }
}
# Leaves the prefix as before_faults: the last uninstall of each case.
check_clean() {  # WHEN
    if same_as before_faults "$settings_pattern|/Temp/~nsu"; then
        pass "$1: the prefix is as before the install"
    else
        fail "$1: the prefix differs as above"
    fi
}

# The last release's setup, then today's over it: the maker's display class
# registered over ours in between stays whole (the last release's DLL would
# delete it unregistering itself); its brightness choice, kept in the
# installing account's HKCU, moves into the machine-wide value, so that a
# 0 there is off for every user.
earlier_setup_run() { run_setup "$earlier_setup" /S "$@"; }
earlier_setup_run
earlier_setup_run /WINDOWSBRIGHTNESS=0
settle
old_version="$(installed_version)"
if [ "$(stored_value user.reg 'Software\Brivanta' UseWindowsBrightness)" = dword:00000000 ]; then
    maker_dll='C:\Maker\makerdisp.dll'
    mkdir -p "$drive_c/Maker" && printf 'the maker'"'"'s display service\n' >"$drive_c/Maker/makerdisp.dll"
    run_wine reg add "$class_key\\InprocServer32" /ve /d "$maker_dll" /f >/dev/null
    run_wine reg add "$class_key\\InprocServer32" /v ThreadingModel /d Both /f >/dev/null
    settle
    maker_class="$(registry_lines | grep -F "[$(reg_escape "Software\\Classes\\CLSID\\$display_clsid")" | sed 's/^[^]]*\]//')"
    install
    status=$?
    settle
    now_class="$(registry_lines | grep -F "[$(reg_escape "Software\\Classes\\CLSID\\$display_clsid")" | sed 's/^[^]]*\]//')"
    if [ $status -eq 0 ] && [ "$now_class" = "$maker_class" ] && [ "$(class_value)" = "$maker_dll" ]; then
        pass "an upgrade from release $old_version ($earlier_commit) leaves the maker's display class whole ($maker_dll)"
    else
        fail "the upgrade from release $old_version: status $status, the class now: $(printf '%s' "$now_class" | tr '\n' ';')"
    fi
    display_elsewhere=$maker_dll
    mapfile -t upgrade_chosen < <(printf '%s\n' "${defaults[@]}" | grep -vx display)
    check_installed "the upgrade from release $old_version" "${upgrade_chosen[@]}"
    display_elsewhere=""
    check_brightness "the upgrade from release $old_version, whose choice was 0" 0
    if [ -n "$(installed_version)" ] && [ "$(installed_version)" != "$old_version" ] &&
       [[ $(installed_version) =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] &&
       [ "$(stored_value system.reg 'Software\Quellpad' Version)" = "$(installed_version)" ]; then
        pass "the build says its own version, $(installed_version), not the release's $old_version"
    else
        fail "versions: Add/Remove Programs '$(installed_version)', the setup's key '$(stored_value system.reg 'Software\Quellpad' Version)', the release's '$old_version'"
    fi
    uninstall "$folder"
    status=$?
    if [ $status -eq 0 ] && [ "$(class_value)" = "$maker_dll" ]; then
        pass "its uninstall leaves the maker's class too"
    else
        fail "the uninstall after the upgrade from the release: status $status, the class '$(class_value)'"
    fi
    run_wine reg delete "$class_key" /f >/dev/null
    rm -rf "$drive_c/Maker"
else
    fail "release $old_version's setup kept no brightness choice in HKCU ('$(stored_value user.reg 'Software\Brivanta' UseWindowsBrightness)')"
    uninstall "$folder"
fi
check_clean "after the release, the upgrade and the uninstall"

# A newer install is replaced by this build only when asked: silently the
# setup stops, exit 2, everything as it was.
install
run_wine reg add 'HKLM\Software\Quellpad' /v Version /d 99.0.0.0 /f >/dev/null
snapshot newer
install
status=$?
if [ $status -eq 2 ] && same_as newer ""; then
    pass "over a newer version (99.0.0.0) the silent setup stops with exit code 2, nothing changed"
else
    fail "over a newer version the setup exited $status (differences above)"
fi
install /ALLOWDOWNGRADE
status=$?
settle
if [ $status -eq 0 ] && [ "$(stored_value system.reg 'Software\Quellpad' Version)" = "$(installed_version)" ]; then
    pass "with /ALLOWDOWNGRADE it installs $(installed_version) over it"
else
    fail "with /ALLOWDOWNGRADE: status $status, version '$(stored_value system.reg 'Software\Quellpad' Version)'"
fi

# The maker's power manager and colour engine running (stood in for by
# ours from the build, outside the install's folder) beside ours installed:
# neither an upgrade nor the uninstall ends them.
install /COMPONENTS=hotkey,display,color,power
vendor_part power-window on
vendor_part color-window on
install /COMPONENTS=hotkey,display,color,power
status=$?
upgrade_left="$(vendor_window OhmBerry && echo power) $(vendor_window TINTARO && echo colour)"
uninstall "$folder"
status2=$?
uninstall_left="$(vendor_window OhmBerry && echo power) $(vendor_window TINTARO && echo colour)"
if [ $status -eq 0 ] && [ $status2 -eq 0 ] && [ "$upgrade_left" = "power colour" ] && [ "$uninstall_left" = "power colour" ]; then
    pass "the maker's power manager and colour engine run on through an upgrade and the uninstall"
else
    fail "the maker's programs: the upgrade ($status) left '$upgrade_left', the uninstall ($status2) '$uninstall_left' running"
fi
vendor_part power-window off
vendor_part color-window off
check_clean "after the maker's programs ran beside ours"

# The install's folder by its short name: the same install, upgraded in
# place (the active scheme of ours stays), stored by its long name, so that
# the registered uninstaller removes everything.
install
run_wine reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d 8833ff12-feee-4f7d-8a41-af7dda3afae6 /f >/dev/null
short="$(run_wine winepath -s 'C:\Program Files' | tr -d '\r')\\Quellpad"
install "/D=$short"
status=$?
if [ $status -eq 0 ] && entries_in "$folder" class && [ "$(active_scheme)" = 8833ff12-feee-4f7d-8a41-af7dda3afae6 ]; then
    pass "/D=$short is the same install: upgraded in place, every entry by the long name, the active scheme kept"
else
    fail "/D=$short: status $status, active scheme $(active_scheme)"
fi
uninstall "$folder"
check_clean "its uninstall"

# Two setups at once: the second stops, exit 2, and so does an
# uninstaller meanwhile.
in_folder 'C:\A'
install "/D=$folder"
setup_window() { xdotool search --name '^Quellpad Setup' 2>/dev/null | head -n 1; }
setup_shown() { [ -n "$(setup_window)" ]; }
rm -f "$tmp/shown.status"
background_log=setup.log start_background "$tmp/shown.status" "$setup" '/D=C:\A'
if wait_until 60 setup_shown; then
    install '/D=C:\B'
    status=$?
    run_setup "$folder_unix/quellpad-uninstall.exe" /S "_?=$folder"
    status2=$?
    if [ $status -eq 2 ] && [ $status2 -eq 2 ] && [ ! -e "$drive_c/B" ] && [ -f "$folder_unix/quellpad.exe" ]; then
        pass "while a setup runs, a second one and an uninstaller stop with exit code 2, touching nothing"
    else
        fail "beside a running setup: a second one exited $status, an uninstaller $status2; C:\\B $( [ -e "$drive_c/B" ] && echo made || echo absent)"
    fi
else
    fail "the setup did not show its window"
fi
run_wine taskkill /f /im "$(basename "$setup")" >/dev/null
wait_until 30 ended "$tmp/shown.status" || fail "the shown setup did not end"
# Ended so, it leaves its plug-ins in the temporary folder.
rm -rf "$drive_c"/users/*/Temp/ns*.tmp
# Started together, one goes first; the install is then whole in one folder.
(install '/D=C:\B'; echo $? >"$tmp/b.status") &
background_pids+=($!)
(install '/D=C:\C'; echo $? >"$tmp/c.status") &
background_pids+=($!)
wait_until 200 ended "$tmp/b.status"
wait_until 200 ended "$tmp/c.status"
settle
listed="$(stored_value system.reg "$uninstall_key" InstallLocation)"
others=0
for copy_dir in A B C; do [ -f "$drive_c/$copy_dir/quellpad.exe" ] && others=$((others + 1)); done
if entries_in "$listed" class && [ "$others" -eq 1 ]; then
    pass "two setups started together (exit codes $(cat "$tmp/b.status") and $(cat "$tmp/c.status")): one install, in $listed, every entry there"
else
    fail "two setups together (exit codes $(cat "$tmp/b.status") and $(cat "$tmp/c.status")): listed '$listed', $others folders with quellpad.exe"
fi
in_folder "$listed"
uninstall "$folder"
rm -rf "$drive_c/A" "$drive_c/B" "$drive_c/C"
check_clean "after the setups at once"

# A folder deleted by hand, then an install elsewhere: the class that named
# the file gone is no one's, taken over and removed with the install.
in_folder 'C:\Gone'
install "/D=$folder"
rm -rf "$folder_unix"
in_folder 'C:\Here'
install "/D=$folder"
status=$?
if [ $status -eq 0 ] && entries_in "$folder" class; then
    pass "after C:\\Gone was deleted by hand, an install into $folder registers the display class anew"
else
    fail "after C:\\Gone was deleted by hand: status $status, the class '$(class_value)'"
fi
uninstall "$folder"
check_clean "its uninstall"
in_folder 'C:\Program Files\Quellpad'

# A move keeps the power schemes, the active one among them, and the power
# step: they are the user's; only the uninstall removes them.
install
run_wine reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d 8833ff12-feee-4f7d-8a41-af7dda3afae6 /f >/dev/null
run_wine reg add 'HKCU\Software\TORQUA' /v CurrentStep /t REG_DWORD /d 5 /f >/dev/null
schemes_before="$(power_schemes)"
in_folder 'C:\Moved'
install "/D=$folder"
status=$?
if [ $status -eq 0 ] && [ "$(power_schemes)" = "$schemes_before" ] &&
   [ "$(active_scheme)" = 8833ff12-feee-4f7d-8a41-af7dda3afae6 ] &&
   [ "$(recorded_schemes)" = "$(printf '%s\n' "$expected_schemes" | without_source)" ] &&
   [ "$(reg_value 'HKCU\Software\TORQUA' CurrentStep)" = 0x5 ]; then
    pass "a move to $folder keeps the four schemes, Quiet Office Mode active and the power step 5"
else
    fail "the move to $folder: status $status, active $(active_scheme), schemes: $(power_schemes | tr '\n' ';') recorded: $(recorded_schemes | tr '\n' ';')"
fi
uninstall "$folder"
if [ "$(active_scheme)" = "$balanced" ] && [ -z "$(power_schemes)" ]; then
    pass "the uninstall after the move deletes the four, the balanced scheme active"
else
    fail "the uninstall after the move: active scheme $(active_scheme), schemes: $(power_schemes | tr '\n' ';')"
fi
run_wine reg delete 'HKCU\Software\TORQUA' /f >/dev/null
run_wine reg delete 'HKCU\Software\Brivanta' /f >/dev/null
check_clean "the move's uninstall"

# The maker's power manager come since (its machine-wide key): the schemes
# by the same names are its own now, and stay with the active one.
in_folder 'C:\Program Files\Quellpad'
install
run_wine reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d 8833ff12-feee-4f7d-8a41-af7dda3afae6 /f >/dev/null
vendor_part power-key on
uninstall "$folder"
status=$?
if [ $status -eq 0 ] && [ "$(power_schemes)" = "$expected_schemes" ] && [ "$(active_scheme)" = 8833ff12-feee-4f7d-8a41-af7dda3afae6 ]; then
    pass "with the maker's power manager come since, the uninstall leaves the four schemes and the active one"
else
    fail "with the maker's power manager come since: status $status, active $(active_scheme), schemes: $(power_schemes | tr '\n' ';')"
fi
vendor_part power-key off
delete_made_schemes
check_clean "after the maker's power manager came"

# Files in use (held open by another program, hold-file): a change of
# companions, an upgrade and a move finish at the restart, exit 3010.
hold() {  # FILE (Windows path): held for two minutes
    rm -f "$tmp/hold.status"
    background_log=hold.log start_background "$tmp/hold.status" "$build_dir/wine-test/hold-file.exe" "$1" 120
    wait_until 30 grep -q holding "$tmp/hold.log" || fail "hold-file did not hold $1"
    : >"$tmp/hold.log"
}
let_go() { run_wine taskkill /f /im hold-file.exe >/dev/null; wait_until 30 ended "$tmp/hold.status"; settle; }
install
hold "$folder\\quellpad-power.exe"
hold "$folder\\quellpad-display-service.dll"
install /COMPONENTS=hotkey
status=$?
waiting="$(pending)"
let_go
restart
if [ $status -eq 194 ] && [[ $waiting == *quellpad-power.exe* && $waiting == *quellpad-display-service.dll* ]] &&
   [ ! -e "$folder_unix/quellpad-power.exe" ] && [ ! -e "$folder_unix/quellpad-display-service.dll" ]; then
    pass "companions left out while in use: exit 3010, their files go at the restart ($waiting)"
else
    fail "companions left out while in use: status $status, at the restart '$waiting', after it $(cd "$folder_unix" && ls | tr '\n' ' ')"
fi
mapfile -t hotkey_alone < <(printf '%s\n' "${built[@]}" | grep -x hotkey)
check_installed "after that restart" "${hotkey_alone[@]}"
hold "$folder\\quellpad-uninstall.exe"
install /COMPONENTS=hotkey
status=$?
new_uninstaller="$(md5sum <"$folder_unix/quellpad-uninstall.exe.new" 2>/dev/null)"
let_go
restart
if [ $status -eq 194 ] && [ -n "$new_uninstaller" ] && [ "$(md5sum <"$folder_unix/quellpad-uninstall.exe")" = "$new_uninstaller" ] &&
   [ ! -e "$folder_unix/quellpad-uninstall.exe.new" ]; then
    pass "an upgrade with the uninstaller in use: exit 3010, the new uninstaller in place after the restart"
else
    fail "an upgrade with the uninstaller in use: status $status, after the restart $(cd "$folder_unix" && ls | tr '\n' ' ')"
fi
hold "$folder\\quellpad.exe"
install /COMPONENTS=hotkey '/D=C:\Moved'
status=$?
let_go
restart
if [ $status -eq 194 ] && [ ! -e "$folder_unix" ]; then
    pass "a move with the first folder's panel in use: exit 3010, the first folder gone after the restart"
else
    fail "a move with the first folder's panel in use: status $status, $folder after the restart: $(ls "$folder_unix" 2>/dev/null | tr '\n' ' ')"
fi
in_folder 'C:\Moved'
check_installed "the move finished by the restart" "${hotkey_alone[@]}"
uninstall "$folder"
check_clean "after the files in use"

# Command lines deployment tools write: a quoted /D= is honoured.
in_folder 'C:\Deploy Target\Quellpad'
install "\"/D=$folder\""
status=$?
if [ $status -eq 0 ] && [ -f "$folder_unix/quellpad.exe" ] && entries_in "$folder"; then
    pass "a quoted \"/D=$folder\" installs there"
else
    fail "a quoted \"/D=$folder\": status $status"
fi

# An uninstaller copied out of the install's folder removes nothing, there
# or in the install (exit 2; without _?= the copy it runs ends so).
mkdir -p "$drive_c/Temp2"
cp "$folder_unix/quellpad-uninstall.exe" "$drive_c/Temp2/"
printf 'not ours\n' >"$drive_c/Temp2/quellpad.exe"
run_setup "$drive_c/Temp2/quellpad-uninstall.exe" /S '_?=C:\Temp2'
status=$?
run_setup "$drive_c/Temp2/quellpad-uninstall.exe" /S
settle
if [ $status -eq 2 ] && [ "$(cat "$drive_c/Temp2/quellpad.exe" 2>/dev/null)" = "not ours" ] && entries_in "$folder"; then
    pass "an uninstaller copied to C:\\Temp2 stops with exit code 2 (and so without _?=): the file beside it and the install untouched"
else
    fail "the uninstaller copied to C:\\Temp2: status $status, beside it: $(ls "$drive_c/Temp2" | tr '\n' ' ')"
fi
check_installed "after the copied uninstaller" "${defaults[@]}"
rm -rf "$drive_c/Temp2"
uninstall "$folder"
rmdir "$drive_c/Deploy Target" 2>/dev/null
check_clean "after the quoted /D= and the copied uninstaller"
in_folder 'C:\Program Files\Quellpad'

# ---- the finish page starts the programs -------------------------------------------

# The setup shown and driven with the keyboard, as a user would: Next on the
# welcome, components and folder pages (the last one installs), then Finish
# with "Start Quellpad now" ticked as it comes. On Vista and later the
# programs are started through the shell, unelevated.
setup_window() { xdotool search --name '^Quellpad Setup' 2>/dev/null | head -n 1; }
setup_shown() { [ -n "$(setup_window)" ]; }
setup_ended() { ended "$tmp/setup.status"; }
press() {  # KEY on the setup's window
    local window
    window="$(setup_window)"
    [ -n "$window" ] || return 1
    timeout 5 xdotool windowfocus "$window" 2>/dev/null
    sleep 0.5
    timeout 5 xdotool key "$1" 2>/dev/null
}
# The uninstaller is written last but for the entries describing the install.
installed() { [ -f "$folder_unix/quellpad-uninstall.exe" ]; }
hotkey_exists() { vendor_window QuellpadHotkey; }
power_exists() { vendor_window OhmBerry; }
rm -f "$tmp/setup.status"
background_log=setup.log start_background "$tmp/setup.status" "$setup"
if wait_until 60 setup_shown; then
    for page in welcome components folder; do
        sleep 2
        press Return || break
    done
    if wait_until 120 installed; then
        pass "driven with the keyboard, the setup installed"
        sleep 5
        press Return
        if wait_until 60 setup_ended && wait_until 60 panel_exists && wait_until 30 hotkey_exists &&
           wait_until 30 power_exists && hidden; then
            pass "Finish with \"Start Quellpad now\" started the panel (hidden), the hot-key service and the power manager"
        else
            fail "after Finish: setup status '$(cat "$tmp/setup.status" 2>/dev/null)', panel '$(panel_window)', hot-key service $(hotkey_exists && echo running || echo absent), power manager $(power_exists && echo running || echo absent)"
        fi
    else
        fail "the setup driven with the keyboard did not install"
    fi
else
    fail "the setup did not show its window"
fi
wait_until 60 setup_ended || fail "the setup did not end"
uninstall "$folder" /REMOVESETTINGS
status=$?
if [ $status -eq 0 ] && panel_gone && ! hotkey_exists && ! power_exists; then
    pass "the uninstall ended them"
else
    fail "the uninstall after the finish page: status $status"
fi

finish
