#!/usr/bin/env bash
# Runs the real x86_64 power manager under 64-bit Wine, with the test-only
# powrprof.dll, on four machines, and switches it through the four modes as
# the panel does (WM_COMMAND 2338, the mode in the high word):
#
#   Windows 7               the system's three schemes, no power-mode overlays
#   Windows 7, Balanced     the system ships Balanced alone
#   Windows 10              overlays through PowerSetActiveOverlayScheme
#   Windows 11              overlays through the user-configured power modes
#
# After each switch the mode's scheme is active and, where Windows has them,
# the mode's overlay set (best performance, balanced, balanced, best power
# efficiency). Then each scheme is checked: what it is a copy of, and the
# settings written to it, which a copy of Balanced has of its own (the
# processor's maximum and minimum state and the cooling policy, on mains and
# on battery) and a copy of a system scheme has none of. On Windows 10
# "quellpad-power schemes", as the setup runs it, makes the four schemes
# first and says so in its status; on Windows 7 a setting the user changed
# stays as the user left it when the power manager runs again.
#
#   scripts/wine-power-modes.sh [EXE_DIR]
#
# EXE_DIR holds quellpad-power.exe, post-message.exe and wine-test/powrprof.dll
# (default build-win-x86_64). Exits 0 when every check passed, 1 when one
# failed or an executable is missing, 77 when this machine cannot run it.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
exe_dir="$(cd "${1:-$root/build-win-x86_64}" 2>/dev/null && pwd)" || exe_dir="${1:-$root/build-win-x86_64}"
log_as wine-power-modes

need_wine
need_tools Xvfb xdotool
need_files "$exe_dir" quellpad-power.exe post-message.exe wine-test/powrprof.dll
stop_if_missing

make_tmp quellpad-power-modes
show_logs_on_failure=1
start_xvfb -noreset
make_prefix
note "Wine prefix made"
use_test_powrprof "$exe_dir"

# ---- what each mode should come to ------------------------------------------------

mode_schemes=(- 512a6ac6-efc1-4441-85c9-cccf29b69cd2 78dfeb2f-e5a8-40dd-80b5-d35c5dd37a26
              8833ff12-feee-4f7d-8a41-af7dda3afae6 df011ed9-9131-49b9-8090-46963cfb65ce)
high_performance=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c
power_saver=a1841308-3541-4fab-bc81-f71556f20b4a
best_efficiency=961cc777-2547-4f9d-8174-7d86181b8a7a
balanced_overlay=00000000-0000-0000-0000-000000000000
best_performance=ded574b5-45a0-4f42-8737-46345c09c238
mode_overlays=(- $best_performance $balanced_overlay $balanced_overlay $best_efficiency)
# A copy of Balanced: "SETTING AC DC" for the processor's maximum state, its
# minimum state and the cooling policy (0 passive, 1 active), never higher
# in a later mode.
mode_settings=(-
    "cooling 1 1;max 100 100;min 100 50"
    "cooling 1 1;max 100 100;min 25 5"
    "cooling 0 0;max 90 80;min 5 5"
    "cooling 0 0;max 70 50;min 5 5")

windows_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'

# ---- the power manager, its log and the registry -----------------------------------

power_log="$tmp/power-commands.log"
power_running() { [ "$(window_count OhmBerry)" -ge 1 ]; }
start_power() {  # STATUS_FILE: running, its window there
    start_background "$1" "$exe_dir/quellpad-power.exe" --log "$power_log"
    wait_until 60 power_running
}
stop_power() {  # STATUS_FILE
    run_wine "$exe_dir/quellpad-power.exe" quit >/dev/null 2>&1
    wait_until 20 ended "$1" || fail "quellpad-power quit did not end it"
}
switch_to() {  # MODE: posted as the panel posts it; the log line, once there
    local wparam
    wparam=$(printf '0x%04x0922' "$1")
    run_wine "$exe_dir/post-message.exe" OHMBERRY OhmBerry 0x0111 "$wparam" 0 >/dev/null
    wait_until 10 grep -q "^command $wparam 0x00000000 mode $1 active" "$power_log"
}
overlay_value() { reg_value "$schemes_key" "ActiveOverlay$1PowerScheme"; }  # Ac|Dc

# Every scheme made: "GUID SOURCE SETTINGS", SETTINGS as mode_settings holds
# them ("-" for none), from one dump of the schemes' key.
made_schemes() {
    run_wine reg query "$schemes_key" /s | tr -d '\r' | awk -v sub_processor=54533251-82be-4824-96c1-47b60b740d00 '
        function number(text,   i, value) {  # reg prints a DWORD as 0x hexadecimal
            value = 0
            text = tolower(substr(text, 3))
            for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
            return value
        }
        BEGIN {
            name["bc5038f7-23e0-4960-96da-33abaf5935ec"] = "max"
            name["893dee8e-2bef-41e0-89c6-b55d0929964c"] = "min"
            name["94d3a615-a899-4ac5-ae2b-e4d8f634367f"] = "cooling"
        }
        /^HKEY_/ {
            path = $0; sub(/.*PowerSchemes[\\]?/, "", path)
            n = split(tolower(path), part, /[\\]/)
            scheme = part[1]; setting = ""
            if (n == 1 && scheme != "") schemes[scheme] = 1
            if (n == 3) setting = (part[2] == sub_processor && part[3] in name) ? name[part[3]] : part[2] "/" part[3]
            next
        }
        scheme != "" && setting == "" && $1 == "DuplicateOf" { source[scheme] = $3 }
        setting != "" && $1 == "ACSettingIndex" { ac[scheme, setting] = number($3); seen[scheme, setting] = 1 }
        setting != "" && $1 == "DCSettingIndex" { dc[scheme, setting] = number($3); seen[scheme, setting] = 1 }
        END {
            for (s in schemes) {
                if (!(s in source)) continue
                list = ""
                for (k in seen) { split(k, key, SUBSEP); if (key[1] == s) list = list ";" key[2] " " ac[k] " " dc[k] }
                print s, source[s], (list == "" ? "-" : substr(list, 2))
            }
        }' | while read -r guid source settings; do
            # The settings in name order, as mode_settings has them.
            printf '%s %s %s\n' "$guid" "$source" "$(tr ';' '\n' <<<"$settings" | LC_ALL=C sort | paste -sd ';')"
        done | LC_ALL=C sort
}
# The lines made_schemes should print: the source of modes 1 and 4 given.
expected_schemes() {  # SOURCE1 SOURCE4
    local mode source settings
    for mode in 1 2 3 4; do
        source=$balanced
        [ $mode = 1 ] && source=$1
        [ $mode = 4 ] && source=$2
        settings=-
        [ "$source" = "$balanced" ] && settings="${mode_settings[$mode]}"
        printf '%s %s %s\n' "${mode_schemes[$mode]}" "$source" "$settings"
    done | LC_ALL=C sort
}

# A machine afresh: no scheme made, Balanced active, the system schemes and
# Windows the case names.
reset_machine() {  # WINDOWS SYSTEM_SCHEMES
    run_wine reg delete "$schemes_key" /f >/dev/null 2>&1
    run_wine reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d "$balanced" /f >/dev/null
    [ "$2" = all ] || run_wine reg add "$schemes_key" /v TestSystemSchemes /t REG_SZ /d "$2" /f >/dev/null
    run_wine reg delete 'HKCU\Software\Wine' /v Version /f >/dev/null 2>&1
    run_wine reg add "$windows_key" /v CurrentVersion /t REG_SZ /d 6.1 /f >/dev/null
    run_wine reg add "$windows_key" /v CurrentBuildNumber /t REG_SZ /d 7601 /f >/dev/null
    case "$1" in
        win7) ;;
        win10) run_wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f >/dev/null ;;
        # Wine 8 has no name for it; without one it reports what the registry holds.
        win11)
            run_wine reg add "$windows_key" /v CurrentVersion /t REG_SZ /d 10.0 /f >/dev/null
            run_wine reg add "$windows_key" /v CurrentBuildNumber /t REG_SZ /d 22631 /f >/dev/null ;;
    esac
    : >"$power_log"
}

# ---- the four machines ---------------------------------------------------------------

# NAME|WINDOWS|SYSTEM SCHEMES|OVERLAYS (none; current: the one of the power
# source Wine reports; both)|SOURCE OF MODE 1|SOURCE OF MODE 4
cases=(
    "Windows 7|win7|all|none|$high_performance|$power_saver"
    "Windows 7 with Balanced alone|win7|$balanced|none|$balanced|$balanced"
    "Windows 10|win10|all|current|$balanced|$balanced"
    "Windows 11|win11|all|both|$balanced|$balanced"
)
for case in "${cases[@]}"; do
    IFS='|' read -r when windows system overlays source1 source4 <<<"$case"
    reset_machine "$windows" "$system"
    note "$when"

    if [ "$windows" = win10 ]; then
        # The setup's way: the four made at once, one bit each in the status.
        run_wine "$exe_dir/quellpad-power.exe" schemes >/dev/null 2>&1
        first=$?
        run_wine "$exe_dir/quellpad-power.exe" schemes >/dev/null 2>&1
        again=$?
        if [ $first = 31 ] && [ $again = 16 ]; then
            pass "$when: 'quellpad-power schemes' made the four (status 31), then none (16)"
        else
            fail "$when: 'quellpad-power schemes' exited $first, then $again (31 and 16 expected)"
        fi
    fi

    status_file="$tmp/power-$windows-${system:0:3}.status"
    start_power "$status_file" || { fail "$when: quellpad-power made no window"; continue; }
    for mode in 1 2 3 4; do
        if ! switch_to $mode; then
            fail "$when: mode $mode not made active (log: $(tail -n 2 "$power_log" | tr '\n' ';'))"
            continue
        fi
        scheme="$(active_scheme)"
        [ "$scheme" = "${mode_schemes[$mode]}" ] || fail "$when: after mode $mode the active scheme is '$scheme'"
        ac="$(overlay_value Ac)"
        dc="$(overlay_value Dc)"
        want="${mode_overlays[$mode]}"
        case "$overlays" in
            none) [ -z "$ac$dc" ] || fail "$when: mode $mode set an overlay (mains '$ac', battery '$dc')" ;;
            current) [ "$ac$dc" = "$want" ] ||
                fail "$when: mode $mode: overlay on mains '$ac', on battery '$dc' ($want on one of them expected)" ;;
            both) [ "$ac" = "$want" ] && [ "$dc" = "$want" ] ||
                fail "$when: mode $mode: overlay on mains '$ac', on battery '$dc' ($want on both expected)" ;;
        esac
    done
    made="$(made_schemes)"
    expected="$(expected_schemes "$source1" "$source4")"
    if [ "$made" = "$expected" ]; then
        pass "$when: each mode active in turn, overlays $overlays; the four schemes, their sources and settings as expected"
    else
        fail "$when: the schemes made (GUID, copy of, settings):"
        printf '%s\n' "$made" | sed 's/^/    /'
        note "      expected:"
        printf '%s\n' "$expected" | sed 's/^/    /'
    fi
    if ! grep -q "mode 4 active, step 8$( [ "$overlays" = none ] || echo ", overlay best power efficiency")\$" "$power_log"; then
        fail "$when: the log does not say what mode 4 did: $(grep 'mode 4' "$power_log" | tail -n 1)"
    fi

    if [ "$windows" = win7 ] && [ "$system" = all ]; then
        # The user's own tuning of Quiet Office survives a new power manager
        # and a switch to it.
        tuned="$schemes_key\\${mode_schemes[3]}\\54533251-82be-4824-96c1-47b60b740d00\\bc5038f7-23e0-4960-96da-33abaf5935ec"
        run_wine reg add "$tuned" /v ACSettingIndex /t REG_DWORD /d 42 /f >/dev/null
        stop_power "$status_file"
        start_power "$status_file.again" || { fail "$when: quellpad-power did not start again"; continue; }
        switch_to 3 || fail "$when: mode 3 not made active again"
        if [ "$(reg_value "$tuned" ACSettingIndex)" = 0x2a ]; then
            pass "$when: Quiet Office as the user tuned it is left so (maximum state on mains 42)"
        else
            fail "$when: the user's maximum state of Quiet Office is now '$(reg_value "$tuned" ACSettingIndex)'"
        fi
        status_file="$status_file.again"
    fi
    stop_power "$status_file"
done

finish
