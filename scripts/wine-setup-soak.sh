#!/usr/bin/env bash
# The setup's soak: a seeded random walk of setup operations under 64-bit
# Wine, the setup's invariants checked after every step:
#
#   scripts/wine-setup-soak.sh [SETUP] SEED STEPS [OUT_DIR]
#   scripts/wine-setup-soak.sh [SETUP] --replay FILE|- [OUT_DIR]
#
# A seeded walk first plays the walks of tests/setup-soak/*.walk, each one
# that once failed, as cases. SETUP defaults to
# build-win-x86_64/quellpad-setup.exe (its folder holds the programs,
# wine-test/powrprof.dll and wine-test/hold-file.exe); the previous
# release's setup is PREVIOUS_SETUP, else the one the setup check upgrades
# from, built as it builds it (scripts/build-earlier-setup.sh). A failing
# walk is shrunk to
# the shortest list of steps that still fails the same way, saved and
# printed as a replay one can paste, with the Wine commands its steps ran;
# SHRINK_LIMIT (seconds, default 1800) bounds the shrinking. Exits 0 when
# every invariant held, 1 on a failure or a missing build output, 77 where
# this machine has no wine64, Xvfb or makensis. docs/soak.md says what is
# checked.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
source "$root/scripts/wine-setup-lib.sh"
source "$root/scripts/wine-setup-soak-steps.sh"
source "$root/scripts/wine-setup-soak-checks.sh"

# ---- the walk ----------------------------------------------------------------------

# The seeded numbers: the same seed gives the same walk on every machine.
rng=0
random_below() {  # N: $draw, 0..N-1
    rng=$(( rng * 6364136223846793005 + 1442695040888963407 ))
    draw=$(( ((rng >> 33) & 0x3fffffff) % $1 ))
}
pick() { random_below $#; shift $draw; echo "$1"; }  # WORD...: one of them, into $picked
# Each kind of step by its weight out of 100.
step_weights=(
    "install 6" "install-folder 16" "components 6" "brightness 3" "previous 5"
    "uninstall 12" "maker 18" "settings 8" "hold 7" "release 3" "delete-folder 4" "restart 12"
)
generate_walk() {  # SEED STEPS: the walk, a step a line
    rng=$1
    local i entry kind weight total=0 word list
    for entry in "${step_weights[@]}"; do total=$((total + ${entry##* })); done
    for ((i = 0; i < $2; i++)); do
        random_below $total
        for entry in "${step_weights[@]}"; do
            kind=${entry% *} weight=${entry##* }
            [ $draw -lt $weight ] && break
            draw=$((draw - weight))
        done
        case $kind in
            install-folder) random_below 5; echo "install $(echo pf other short unicode shared | cut -d' ' -f$((draw + 1)))" ;;
            components)
                list=""
                for word in hotkey display color power; do
                    random_below 2
                    [ $draw = 1 ] && list+="$word,"
                done
                echo "components ${list%,}" ;;
            brightness | previous) random_below 2; echo "$kind $draw" ;;
            uninstall)
                list=uninstall
                random_below 2; [ $draw = 1 ] && list+=" copy"
                random_below 2; [ $draw = 1 ] && list+=" settings"
                echo "$list" ;;
            maker)
                random_below 4; word=$(echo class keys power color | cut -d' ' -f$((draw + 1)))
                random_below 5; if [ $draw -lt 3 ]; then echo "maker $word on"; else echo "maker $word off"; fi ;;
            settings)
                local disp tint step scheme
                random_below 3; disp=$((draw + 1))
                random_below 6; tint=$((draw + 1))
                random_below 8; step=$((draw + 1))
                random_below 4; scheme=$draw
                echo "settings $disp $tint $step $scheme" ;;
            hold) random_below 5; echo "hold $(echo panel panel power display uninstaller | cut -d' ' -f$((draw + 1)))" ;;
            *) echo "$kind" ;;
        esac
    done
}

# Plays FILE from the pristine prefix, checking after every step, then ends
# the walk: the restart a 3010 waits for, an install where the folder was
# deleted, the last uninstall with the settings; the maker's parts and the
# user's own settings taken away; the prefix as before. 1 on the first
# failure: failed_step (the line, or "the end"), failure, failure_kind.
play_walk() {  # FILE [verbose]
    local line number=0 began
    restore_pristine
    failed_step=""
    while IFS= read -r line; do
        number=$((number + 1))
        began=$SECONDS
        # shellcheck disable=SC2086
        do_step $line
        if ! check_invariants; then
            failed_step=$number
            [ "${2:-}" = verbose ] && note "step $number: $line: exit $step_status, $failure"
            return 1
        fi
        [ "${2:-}" = verbose ] && note "step $number: $line: exit $step_status, $state${folder:+ in $folder}$([ $waiting = 1 ] && echo ", the restart awaited") ($((SECONDS - began)) s)"
    done <"$1"
    failed_step="the end"
    end_walk || { [ "${2:-}" = verbose ] && note "the end: $failure"; return 1; }
}
end_walk() {
    local tail
    for tail in release restart; do
        do_step $tail
        check_invariants || return 1
    done
    # The last uninstall removes the settings: an install first where the
    # folder was deleted, the previous release is there, or the last
    # uninstall kept them.
    if [ "$state" = broken ] || [ "$state" = previous ] || { [ "$state" = none ] && [ "$settings_kept" = 1 ]; }; then
        do_step install
        check_invariants || return 1
    fi
    if [ "$state" = ok ]; then
        do_step uninstall settings
        check_invariants || return 1
    fi
    for tail in class keys power color; do do_step maker $tail off; done
    # The maker's power manager, gone, takes the schemes it had taken over.
    if [ "$schemes_makers" = 1 ]; then
        for tail in "${our_schemes[@]}"; do wine_logged reg delete "$schemes_key\\$tail" /f; done
        wine_logged reg add "$schemes_key" /v ActivePowerScheme /t REG_SZ /d "$balanced" /f
    fi
    # What the user keeps: the settings of programs not ours.
    [ -n "$setting_tint" ] && wine_logged reg delete 'HKCU\Software\ZEL0100' /f
    [ -n "$setting_step" ] && wine_logged reg delete 'HKCU\Software\TORQUA' /f
    check_prefix_restored
}

# The walk in FILE shrunk (chunks, then single steps taken out) to the
# shortest that still fails with KIND, within LIMIT seconds: printed (what
# it says on the standard error).
shrink_walk() {  # FILE KIND LIMIT
    local kind=$2 deadline=$((SECONDS + $3)) lines=() candidate chunk i tried=0
    mapfile -t lines <"$1"
    # What comes after the failing step plays no part (unless it was the end).
    [ "$failed_step" = "the end" ] || lines=("${lines[@]:0:$failed_step}")
    chunk=$(( (${#lines[@]} + 1) / 2 ))
    while [ $chunk -ge 1 ] && [ $SECONDS -lt $deadline ]; do
        local reduced=0
        i=0
        while [ $i -lt ${#lines[@]} ] && [ $SECONDS -lt $deadline ]; do
            candidate=("${lines[@]:0:$i}" "${lines[@]:$((i + chunk))}")
            printf '%s\n' "${candidate[@]}" | grep . >"$tmp/candidate.walk"
            tried=$((tried + 1))
            if ! play_walk "$tmp/candidate.walk" >&2 && [ "$failure_kind" = "$kind" ]; then
                lines=("${candidate[@]}")
                [ "$failed_step" = "the end" ] || lines=("${lines[@]:0:$failed_step}")
                reduced=1
            else
                i=$((i + chunk))
            fi
        done
        [ $reduced = 1 ] || chunk=$((chunk / 2))
    done
    note "shrunk in $tried replays to ${#lines[@]} steps$([ $SECONDS -ge $deadline ] && echo ", stopped at the limit")" >&2
    printf '%s\n' "${lines[@]}"
}

# The shrunk walk played once more, printed as a replay one can paste and
# with the Wine commands its steps ran.
print_replay() {  # FILE
    play_walk "$1" verbose
    note "failing the same way: $failure"
    echo "To replay it (the prefix made as this script makes it):"
    echo "  scripts/wine-setup-soak.sh $(printf '%q' "$setup") --replay - <<'EOF'"
    sed 's/^/  /' "$1"
    echo "  EOF"
    echo "Its commands (WINEPREFIX such a prefix):"
    sed -e "s|$WINEPREFIX|\$WINEPREFIX|g" -e 's/^/  /' "$tmp/commands"
}

setup="$root/build-win-x86_64/quellpad-setup.exe"
case ${1:-} in *.exe) setup=$1; shift ;; esac
replay=""
if [ "${1:-}" = --replay ]; then
    replay=${2:?"--replay needs a file, or - for the standard input"}
    shift 2
else
    seed=${1:?"usage: wine-setup-soak.sh [SETUP] SEED STEPS [OUT_DIR]"}
    steps=${2:?"usage: wine-setup-soak.sh [SETUP] SEED STEPS [OUT_DIR]"}
    shift 2
fi
wine_timeout=120
failure_logs="*.log *.diff *.walk"
log_as wine-setup-soak

need_wine
need_tools Xvfb xdotool xrandr
need_setup "$setup"
need_files "$(dirname "$setup")" wine-test/powrprof.dll wine-test/hold-file.exe quellpad-color.exe quellpad-power.exe
stop_if_missing
setup="$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")"
build_dir="$(dirname "$setup")"
# The previous release's setup: the one the setup check upgrades from (its
# commit pinned there), built as it builds it, once, into the same place.
previous_setup="${PREVIOUS_SETUP:-}"
earlier_commit="${EARLIER_COMMIT:-$(sed -n 's/^earlier_commit=//p' "$root/scripts/wine-install-check.sh")}"
if [ -z "$previous_setup" ] && [ -n "$earlier_commit" ]; then
    note "the previous release's setup, from $earlier_commit (built once, some minutes)"
    previous_setup="$(bash "$root/scripts/build-earlier-setup.sh" "$earlier_commit" "$build_dir/earlier")"
    case $? in
        0) ;;
        77) previous_setup=""; note "no previous release: a tool to build it is missing (above)" ;;
        *) fail "the previous release's setup (commit $earlier_commit) could not be built (above)"; exit 1 ;;
    esac
fi

make_tmp quellpad-setup-soak
keep_logs_in "${1:-$build_dir/wine-setup-soak}"
if [ -n "$replay" ]; then
    if [ "$replay" = - ]; then cat >"$tmp/replay.walk"; else cp "$replay" "$tmp/replay.walk"; fi
fi
start_xvfb -noreset
add_notebook_modes
# Folder names outside the system's code page reach Wine as UTF-8.
export LC_ALL=C.UTF-8
setup_environment
new_prefix
use_test_powrprof "$build_dir"
system_schemes_only
make_world
first_panel_run "$build_dir" "the build's own"
snapshot before
save_pristine
note "Wine prefix made: the maker's files in C:\\Maker, another program's in C:\\Tools${previous_setup:+, the previous release at hand}"

steps_of() { grep -v '^[[:space:]]*\(#\|$\)' "$1"; }  # FILE: its steps, without comments
if [ -n "$replay" ]; then
    steps_of "$tmp/replay.walk" >"$tmp/walk.walk"
else
    # First the walks that once failed (tests/setup-soak), each a case.
    for case in "$root"/tests/setup-soak/*.walk; do
        [ -f "$case" ] || continue
        steps_of "$case" >"$tmp/case.walk"
        if play_walk "$tmp/case.walk"; then
            pass "$(basename "$case" .walk): $(grep -c . "$tmp/case.walk") steps"
        else
            fail "$(basename "$case" .walk), step $failed_step: $failure"
            print_replay "$tmp/case.walk"
        fi
    done
    generate_walk "$seed" "$steps" >"$tmp/walk.walk"
    note "seed $seed, $steps steps"
fi
walk_started=$SECONDS
checks_held=0
if play_walk "$tmp/walk.walk" verbose; then
    pass "$(grep -c . "$tmp/walk.walk") steps in $((SECONDS - walk_started)) s, $checks_held invariant checks held, the prefix as before at the end"
else
    fail "step $failed_step ($(sed -n "${failed_step}p" "$tmp/walk.walk")): $failure"
    cp "$tmp/walk.walk" "$out/failing.walk"
    shrink_walk "$tmp/walk.walk" "$failure_kind" "${SHRINK_LIMIT:-1800}" >"$tmp/shrunk.walk"
    cp "$tmp/shrunk.walk" "$out/shrunk.walk"
    print_replay "$tmp/shrunk.walk"
fi
finish
