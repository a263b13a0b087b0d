# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154  # the world and the model are read by the checks and the walk, which set what this reads
# The setup soak's world, its steps and what it expects of them; sourced by
# scripts/wine-setup-soak.sh after wine-lib.sh and wine-setup-lib.sh, never
# run.
#
#   make_world; save_pristine; restore_pristine; reset_model
#   do_step "install other"            # one step, its commands logged; sets the model
#
# A step is one line of words (the walk's file format):
#   install [pf|other|short|unicode|shared]   today's setup, /S, into that folder
#                                      (none: where the last install went)
#   components LIST                    today's setup in place, /COMPONENTS=LIST
#   brightness 0|1                     today's setup in place, /WINDOWSBRIGHTNESS=
#   previous [0|1]                     the previous release's setup, /S (and
#                                      /WINDOWSBRIGHTNESS=)
#   uninstall [copy] [settings]        the installed uninstaller, /S; in place
#                                      (_?=) or copying itself away; with
#                                      /REMOVESETTINGS
#   maker class|keys|power|color on|off
#                                      the notebook maker's display class (over
#                                      ours), its machine keys, its power manager's
#                                      or colour engine's running window
#   settings DISP TINT STEP SCHEME     the user's settings (SCHEME: which of our
#                                      power schemes becomes active, where made)
#   hold [panel|power|display|uninstaller]
#                                      a file of the install in use: our panel
#                                      running on another desktop (where the
#                                      setup cannot end it), or a file kept
#                                      open by hold-file; release ends it
#   delete-folder                      the install's folder deleted by hand
#   restart                            wineboot -r, every program ended first
# A step that does not apply where the walk is (an uninstall with nothing
# installed) does nothing, so every shortened walk still plays.

# ---- the world ---------------------------------------------------------------------

folder_pf='C:\Program Files\Quellpad'
folder_other='C:\Quellpad2'
folder_unicode='C:\Квелпад'
folder_shared='C:\Tools'
maker_dir='C:\Maker'
maker_class_file='C:\Maker\makerdisp.dll'
display_clsid='{7160A13D-73DA-4CEA-95B9-37356478588A}'
class_key="HKLM\\Software\\Classes\\CLSID\\$display_clsid"
own_key='HKLM\Software\Quellpad'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellpad'
run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
runonce_key='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'
session_key='HKLM\System\CurrentControlSet\Control\Session Manager'
# Our four power schemes, by the order a settings step picks them in.
our_schemes=(512a6ac6-efc1-4441-85c9-cccf29b69cd2 78dfeb2f-e5a8-40dd-80b5-d35c5dd37a26
             8833ff12-feee-4f7d-8a41-af7dda3afae6 df011ed9-9131-49b9-8090-46963cfb65ce)

unix_of() { local p=${1#?:\\}; printf '%s/drive_c/%s' "$WINEPREFIX" "${p//\\//}"; }  # C:\X\Y
folder_of() {  # NAME: the folder a step names, as the command line gives it
    case $1 in
        pf) echo "$folder_pf" ;; other) echo "$folder_other" ;; unicode) echo "$folder_unicode" ;;
        shared) echo "$folder_shared" ;; short) echo "$folder_short" ;;
    esac
}
long_folder_of() { if [ "$1" = short ]; then echo "$folder_pf"; else folder_of "$1"; fi; }

# The maker's files (its display service and two programs: ours, renamed,
# stand in for them: the same window classes) and another program's in a
# folder of its own, made before the first snapshot; the short name of
# Program Files as Wine gives it.
make_world() {
    local maker shared
    maker="$(unix_of "$maker_dir")"
    shared="$(unix_of "$folder_shared")"
    mkdir -p "$maker" "$shared"
    printf "the maker's display service\n" >"$maker/makerdisp.dll"
    cp "$build_dir/quellpad-power.exe" "$maker/ohmberry.exe"
    cp "$build_dir/quellpad-color.exe" "$maker/tintaro.exe"
    printf 'another program\n' >"$shared/uninstall.exe"
    printf 'notes\n' >"$shared/notes.txt"
    printf 'its own\n' >"$shared/quellpad-readme.txt"
    maker_sum="$(cd "$maker" && sha1sum ./* | LC_ALL=C sort)"
    shared_sum="$(cd "$shared" && sha1sum ./* | LC_ALL=C sort)"
    folder_short="$(run_wine winepath -s 'C:\Program Files' | tr -d '\r')\\Quellpad"
}

# Each walk starts from the prefix as it was at the first snapshot.
save_pristine() {
    settle
    cp -a "$WINEPREFIX" "$tmp/pristine"
}
restore_pristine() {
    end_everything
    timeout 20 "$wineserver" -k >/dev/null 2>&1
    settle
    rm -rf "$WINEPREFIX"
    cp -a "$tmp/pristine" "$WINEPREFIX"
    reset_model
}

# ---- the model: what the walk expects ----------------------------------------------

# state: none, ok (installed in $folder), broken (the folder deleted by
# hand), previous (the previous release installed): what is there once
# the restart has completed what waits for it (waiting 1: a run said
# 3010). held 1 while a file of held_folder is in use (held_what).
reset_model() {
    state=none folder="" waiting=0 held=0 held_what="" held_folder="" leftover_folder=""
    maker_class=0 maker_keys=0 maker_power=0 maker_color=0
    setting_disp="" setting_tint="" setting_step="" brightness="" active=""
    settings_of=" " class_ours=0 schemes_makers=0 settings_kept=0
    : >"$tmp/commands"
}

# ---- running things, the commands logged -------------------------------------------

# Each command a step runs, as one would type it (WINEPREFIX and the build's
# paths as this run had them), for the printed replay.
log_command() {  # WORDS... (a last & or && as it is)
    local word line=""
    for word in "$@"; do
        case $word in '&' | '&&') line+="$word " ;; *) line+="$(printf '%q' "$word") " ;; esac
    done
    printf '%s\n' "${line% }" >>"$tmp/commands"
}
setup_run() {  # EXE ARGUMENTS...: its status
    log_command wine "$@"
    run_setup "$@"
}
wine_logged() {  # ARGUMENTS...: run_wine, logged
    log_command wine "$@"
    run_wine "$@" >/dev/null 2>&1
}

# The pids of this prefix's processes whose command line matches PATTERN
# (the prefix's own, not other runs' on this machine).
prefix_pids() {  # PATTERN
    local dir
    for dir in /proc/[0-9]*; do
        tr "\0" "\n" 2>/dev/null <"$dir/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        tr "\0" " " 2>/dev/null <"$dir/cmdline" | grep -qiE -- "$1" && echo "${dir#/proc/}"
    done
}
no_process() { [ -z "$(prefix_pids "$1")" ]; }

# The maker's programs, each in the background with its status file.
maker_program() {  # power|color on|off
    local exe=ohmberry.exe title=OhmBerry
    [ "$1" = color ] && exe=tintaro.exe title=TINTARO
    if [ "$2" = on ]; then
        # There while it runs, its status written when it ends.
        : >"$tmp/maker-$1.status"
        log_command wine "$maker_dir\\$exe" '&'
        background_limit=36000 start_background "$tmp/maker-$1.status" "$maker_dir\\$exe"
        wait_until 60 vendor_window "$title" || note "the maker's $exe did not show its window"
    else
        wine_logged "$maker_dir\\$exe" quit
        wait_until 30 ended "$tmp/maker-$1.status" ||
            { wine_logged taskkill /f /im "$exe"; wait_until 30 ended "$tmp/maker-$1.status"; }
    fi
}
vendor_window() { [ "$(window_count "$1")" -ge 1 ]; }  # TITLE
maker_running() { [ -e "$tmp/maker-$1.status" ] && ! ended "$tmp/maker-$1.status"; }  # power|color

# A file of the install in use: our panel on a desktop the setup cannot see,
# or the file kept open.
hold_file() {  # panel|power|display|uninstaller
    local file
    case $1 in
        power) file=quellpad-power.exe ;; display) file=quellpad-display-service.dll ;;
        uninstaller) file=quellpad-uninstall.exe ;; *) file=quellpad.exe ;;
    esac
    [ -f "$(unix_of "$folder")/$file" ] || return 1
    rm -f "$tmp/held.status"
    if [ "$file" = quellpad.exe ]; then
        log_command wine explorer /desktop=Hidden,640x480 "$folder\\$file" '&'
        background_log=held.log start_background "$tmp/held.status" explorer /desktop=Hidden,640x480 "$folder\\$file"
        wait_until 60 prefix_pids 'quellpad\.exe' >/dev/null || note "the panel did not start on the other desktop"
        sleep 1
    else
        log_command wine "$build_dir/wine-test/hold-file.exe" "$folder\\$file" 36000 '&'
        background_log=held.log background_limit=36000 start_background "$tmp/held.status" \
            "$build_dir/wine-test/hold-file.exe" "$folder\\$file" 36000
        if ! wait_until 30 grep -q holding "$tmp/held.log"; then
            # It opens the file by its name in the system's code page.
            note "hold-file did not open $folder\\$file"
            release_file
            return 1
        fi
    fi
    held_what=$1 held_folder=$folder
}
release_file() {
    local image=hold-file.exe
    [ "$held_what" = panel ] && image=quellpad.exe
    wine_logged taskkill /f /im $image
    wait_until 30 no_process "${image//./\\.}"
    : >"$tmp/held.log"
}
# Before a restart and at the end: the held panel and the maker's programs.
end_everything() {
    [ "${held:-0}" = 1 ] && release_file
    held=0
    maker_running power && maker_program power off
    maker_running color && maker_program color off
}

# ---- the steps -------------------------------------------------------------------

# Sets step_status (the run's, or - when nothing ran), step_expected (the
# statuses that are right: 0, or 194, 3010's low byte, with a file in use)
# and step_judged (0 when the step is history the checks take as they find
# it: the previous release's own doing).
do_step() {  # WORDS...
    step_status=- step_expected="0" step_judged=1 rebaseline=0
    case $1 in
        install | components | brightness) step_install "$@" ;;
        previous) step_previous ${2:+"/WINDOWSBRIGHTNESS=$2"} ;;
        uninstall) shift; step_uninstall "$@" ;;
        maker) step_maker "$2" "$3" ;;
        settings) step_settings "$2" "$3" "$4" "$5" ;;
        hold) if [ $held = 0 ] && [ -n "$folder" ] && hold_file "${2:-panel}"; then held=1; fi ;;
        release) [ $held = 1 ] && { release_file; held=0; } ;;
        delete-folder) step_delete_folder ;;
        restart) step_restart ;;
        *) note "unknown step: $*"; return 1 ;;
    esac
    return 0
}

# Today's setup. A folder held by our running panel makes it 3010, and the
# walk waits for the restart.
step_install() {  # install [FOLDER] | components LIST | brightness V
    local arguments=() target
    case $1 in
        components) arguments=("/COMPONENTS=${2:-}") ;;
        brightness) arguments=("/WINDOWSBRIGHTNESS=$2") ;;
    esac
    if [ "$1" = install ] && [ -n "${2:-}" ]; then
        arguments+=("/D=$(folder_of "$2")")
        target="$(long_folder_of "$2")"
    elif [ -n "$folder" ]; then
        target=$folder
    else
        target=$folder_pf
    fi
    setup_run "$setup" /S "${arguments[@]}"
    step_status=$?
    # A file in use in the folder it installs into or the one it moves from
    # (an uninstall's that waits for the restart too: still listed).
    if [ $held = 1 ] && { [ "$held_folder" = "$folder" ] || [ "$held_folder" = "$target" ] ||
                          [ "$held_folder" = "$leftover_folder" ]; }; then
        step_expected="194"
    fi
    if [ "$step_status" = 0 ] || [ "$step_status" = 194 ]; then
        # A move uninstalls the first folder: see step_uninstall.
        [ -n "$folder" ] && [ "$folder" != "$target" ] && [ $maker_keys = 1 ] && schemes_makers=1
        folder=$target
        state=ok settings_kept=1
        [ "$step_status" = 194 ] && waiting=1
        [ "$1" = brightness ] && brightness=$2
        # What it installed: whose settings are ours now, and whether the
        # display class must be ours.
        read_live
        local components
        components=",$(live_value "$own_key" Components),"
        class_ours=0
        case $components in *,display,*) [ $maker_class = 1 ] || class_ours=1 ;; esac
        case $components in *,color,*) settings_of+="color " ;; esac
        case $components in *,power,*) settings_of+="power " ;; esac
    fi
}

# The previous release's setup, only where nothing or that release is
# installed: what it does is history, which the checks take as they find it.
step_previous() {  # [ARGUMENT]
    [ -n "$previous_setup" ] && { [ "$state" = none ] || [ "$state" = previous ]; } && [ $held = 0 ] || return 0
    setup_run "$previous_setup" /S "$@"
    step_status=$?
    step_judged=0
    if [ "$step_status" = 0 ]; then
        state=previous folder=$folder_pf
    fi
}

step_uninstall() {  # [copy] [settings]
    local copy=0 settings=0 word
    for word in "$@"; do
        case $word in copy) copy=1 ;; settings) settings=1 ;; esac
    done
    # Our uninstaller, of an install of today's setup that is there.
    [ "$state" = ok ] || return 0
    local unix touched=0
    [ $held = 1 ] && [ "$held_folder" = "$folder" ] && touched=1
    unix="$(unix_of "$folder")"
    [ -f "$unix/quellpad-uninstall.exe" ] || return 0
    local arguments=(/S)
    [ $settings = 1 ] && arguments+=(/REMOVESETTINGS)
    if [ $copy = 1 ]; then
        setup_run "$folder\\quellpad-uninstall.exe" "${arguments[@]}"
        step_status=$?
        # It runs on from its copy in the temporary folder.
        wait_until 120 no_process '~nsu' || note "the uninstaller's copy did not end"
    else
        local short
        short="$(run_wine winepath -s "$folder" | tr -d '\r')"
        setup_run "$folder\\quellpad-uninstall.exe" "${arguments[@]}" "_?=$short"
        step_status=$?
        # In place it leaves itself and the folder, as an uninstaller run
        # from a copy deletes them.
        if [ "$step_status" = 0 ]; then
            log_command rm -f "$unix/quellpad-uninstall.exe" '&&' rmdir "$unix"
            rm -f "$unix/quellpad-uninstall.exe"
            rmdir "$unix" 2>/dev/null
        fi
    fi
    local outcome=$step_status
    if [ $copy = 1 ]; then
        # The copy's status is not told (the first run returns at once):
        # what it left says.
        [ "$step_status" = 0 ] || return 0
        [ $touched = 1 ] && outcome=194
    elif [ $touched = 1 ]; then
        step_expected="194"
        # In place the uninstaller leaves itself anyway.
        [ "$held_what" = uninstaller ] && step_expected="0 194"
    fi
    case $outcome in
        0) ;;
        194) waiting=1 leftover_folder=$folder ;;
        *) return 0 ;;
    esac
    state=none folder="" settings_kept=$((1 - settings))
    brightness="" active=""
    # Where the maker's power manager has come, the schemes are its own now.
    [ $maker_keys = 1 ] && schemes_makers=1
    if [ $settings = 1 ]; then
        setting_disp=""
        case $settings_of in *" color "*) setting_tint="" ;; esac
        case $settings_of in *" power "*) setting_step="" ;; esac
    fi
    [ "$outcome" = 0 ] && settings_of=" "
    class_ours=0
}

step_maker() {  # PART on|off
    local was
    case $1 in
        class)
            class_ours=0
            if [ "$2" = on ]; then
                wine_logged reg add "$class_key\\InprocServer32" /ve /d "$maker_class_file" /f
                maker_class=1
            elif [ $maker_class = 1 ]; then
                wine_logged reg delete "$class_key" /f
                maker_class=0
            fi ;;
        keys)
            if [ "$2" = on ]; then
                wine_logged reg add 'HKLM\Software\TORQUA' /v InstallDir /d "$maker_dir" /f
                wine_logged reg add 'HKLM\Software\ZEL0100' /v InstallDir /d "$maker_dir" /f
                maker_keys=1
            elif [ $maker_keys = 1 ]; then
                wine_logged reg delete 'HKLM\Software\TORQUA' /f
                wine_logged reg delete 'HKLM\Software\ZEL0100' /f
                maker_keys=0
            fi ;;
        power | color)
            was=0
            maker_running "$1" && was=1
            if [ "$2" = on ] && [ $was = 0 ]; then
                maker_program "$1" on
            elif [ "$2" = off ] && [ $was = 1 ]; then
                maker_program "$1" off
            fi
            if [ "$2" = on ]; then eval "maker_$1=1"; else eval "maker_$1=0"; fi
            # The maker's programs keep the user's settings as they like.
            rebaseline=1 ;;
    esac
}

step_settings() {  # DISP TINT STEP SCHEME
    wine_logged reg add 'HKCU\Software\Brivanta' /v LastDispMode /t REG_DWORD /d "$1" /f
    wine_logged reg add 'HKCU\Software\ZEL0100' /v TINTARO_MODE /t REG_DWORD /d "$2" /f
    wine_logged reg add 'HKCU\Software\TORQUA' /v CurrentStep /t REG_DWORD /d "$3" /f
    setting_disp=$1 setting_tint=$2 setting_step=$3
    # One of our schemes active, where the install made it.
    local guid=${our_schemes[$4]}
    if [ "$state" = ok ] && scheme_exists "$guid"; then
        wine_logged reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d "$guid" /f
        active=$guid
    fi
}

step_delete_folder() {
    # By hand, with nothing of ours running and nothing waiting for a restart.
    [ -n "$folder" ] && [ $held = 0 ] && [ $waiting = 0 ] || return 0
    local unix
    unix="$(unix_of "$folder")"
    if [ "$folder" = "$folder_shared" ]; then
        # Ours only: the other program's stay.
        (cd "$unix" && log_command rm -f "$unix"/quellpad*.exe "$unix"/quellpad*.dll &&
             rm -f "$unix"/quellpad*.exe "$unix"/quellpad*.dll)
    else
        log_command rm -rf "$unix"
        rm -rf "$unix"
    fi
    state=broken
}

# Every program ended, as the restart would; the maker's programs start
# again, as they would at the next logon.
step_restart() {
    end_everything
    settle
    log_command wine wineboot -r
    WINE_TIMEOUT=180 run_wine wineboot -r >/dev/null
    settle
    [ $maker_power = 1 ] && maker_program power on
    [ $maker_color = 1 ] && maker_program color on
    waiting=0 leftover_folder=""
    [ "$state" = none ] && settings_of=" "
    rebaseline=1
}
