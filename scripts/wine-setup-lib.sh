# shellcheck shell=bash
# What the setup checks (wine-install-check.sh, wine-install-i686.sh) share
# beyond scripts/wine-lib.sh; sourced after it, never run:
#
#   source "$root/scripts/wine-lib.sh"
#   source "$root/scripts/wine-setup-lib.sh"
#   need_setup "$setup"                # a build output, or skipped without makensis
#   setup_environment; new_prefix      # or make_i686_prefix: no menu entries here
#   use_test_powrprof "$dir"; system_schemes_only
#   first_panel_run "$dir" "the build's own"; snapshot before
#   install "/D=$folder"               # $setup, silent; its status
#   uninstall "$folder"                # the installed uninstaller, in place
#   same_as before "$settings_pattern" # prints what differs; 1 when anything does
#
# setup_wine, setup_limit and setup_debug run the setups another way (a
# 32-bit one under qemu). What they did is read with the power-scheme readers
# (power_schemes, recorded_schemes, against expected_schemes) and from Wine's
# registry files (stored_value, key_exists; valid after settle), and
# check_uninstalled checks what an uninstall leaves. Every wait is bounded, as
# in wine-lib.sh: the setups run under timeout too.

# ---- can this machine run it? ------------------------------------------------

# SETUP: a build output where makensis is; without it the build makes none
# (cmake/Installer.cmake), and the run is skipped.
need_setup() {
    if [ -f "$1" ] || command -v makensis >/dev/null 2>&1; then
        need_files "$(dirname "$1")" "$(basename "$1")"
    else
        missing+=("makensis (Debian package nsis), without which the build makes no $1")
    fi
}

# ---- the Wine prefix -----------------------------------------------------------

# prefix_environment for a setup: no menu entries on this machine's desktop
# for the Start-menu shortcuts it makes.
setup_environment() {  # [OVERRIDE...]
    # shellcheck disable=SC2154  # from wine-lib.sh
    export XDG_DATA_HOME="$tmp/data"
    prefix_environment winemenubuilder.exe=d "$@"
}
unix_path() { run_wine winepath -u "$1" | tr -d '\r'; }  # WINDOWS_PATH

# ---- the power schemes a setup makes (kept by the test powrprof.dll) -----------

# The system's schemes only, the balanced one active, as Windows keeps it.
system_schemes_only() {
    # shellcheck disable=SC2154  # both from wine-lib.sh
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
# shellcheck disable=SC2034  # read by the scripts that source this one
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
# shellcheck disable=SC2154  # the setup under test, named by the script that sources this one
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
