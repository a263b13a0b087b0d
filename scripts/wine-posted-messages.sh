#!/usr/bin/env bash
# Posts the real x86_64 panel, under 64-bit Wine, the messages the system
# only sends (WM_DESTROY, WM_NCDESTROY, WM_INITDIALOG), a WM_TIMER whose
# lParam is no timer procedure and a message that carries a pointer, as any
# program on the desktop may; then checks that the panel still shows, hides
# and quits with status 0. Then WM_CLOSE and the Cancel command, each posted
# to a fresh panel, must end it with status 0.
#
#   scripts/wine-posted-messages.sh [EXE_DIR]
#
# EXE_DIR holds quellpad.exe, quellpadctl.exe and quellpad-post.exe (default
# build-win-x86_64). The set-up is that of scripts/wine-run.sh: a virtual X
# display, a fresh prefix with unmanaged windows. Exits 0 when every check
# passed, 1 when one failed, 77 when this machine cannot run it.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe_dir="$(cd "${1:-$root/build-win-x86_64}" 2>/dev/null && pwd)" || exe_dir="${1:-$root/build-win-x86_64}"
wine="${WINE64:-/usr/lib/wine/wine64}"
wineserver="${WINESERVER:-/usr/lib/wine/wineserver}"

started=$SECONDS
note() { printf 'wine-posted [%3d s] %s\n' "$((SECONDS - started))" "$*"; }
failures=0
pass() { note "ok    $*"; }
fail() { note "FAIL  $*"; failures=$((failures + 1)); }

missing=()
[ -x "$wine" ] || missing+=("$wine")
[ -x "$wineserver" ] || missing+=("$wineserver")
for tool in Xvfb xdotool xwininfo; do command -v "$tool" >/dev/null 2>&1 || missing+=("$tool"); done
for program in quellpad.exe quellpadctl.exe quellpad-post.exe; do
    [ -f "$exe_dir/$program" ] || missing+=("$exe_dir/$program (make win-x86_64)")
done
if [ ${#missing[@]} -gt 0 ]; then
    note "cannot run here, missing: ${missing[*]}"
    exit 77
fi

tmp="$(mktemp -d "${TMPDIR:-/tmp}/quellpad-posted.XXXXXX")"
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
    for pid in "${background_pids[@]}"; do kill "$pid" 2>/dev/null; done
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    [ "$status" -ne 0 ] && cat "$tmp"/*.log 2>/dev/null | tail -n 40
    rm -rf "$tmp"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

wait_until() {  # SECONDS COMMAND...: polls every 0.1 s
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}
run_wine() { timeout "${WINE_TIMEOUT:-60}" "$wine" "$@" 2>>"$tmp/wine.log"; }

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x600x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
wait_until 20 test -s "$tmp/display" || { fail "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$tmp/display")"

export WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_CONFIG_HOME="$tmp/config"
mkdir -p "$XDG_CONFIG_HOME/alsa"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$XDG_CONFIG_HOME/alsa/asoundrc"
if ! WINE_TIMEOUT=180 run_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null; then
    fail "could not make the Wine prefix"
    exit 1
fi
note "Wine prefix made"

panel_window() { xdotool search --name '^Quellpad$' 2>/dev/null | head -n 1; }
panel_exists() { [ -n "$(panel_window)" ]; }
panel_gone() { [ -z "$(panel_window)" ]; }
map_state() { xwininfo -id "$(panel_window)" 2>/dev/null | sed -n 's/.*Map State: //p'; }
shown() { [ "$(map_state)" = IsViewable ]; }
hidden() { [ "$(map_state)" = IsUnMapped ]; }
ended() { [ -s "$1" ]; }
ctl() { run_wine "$exe_dir/quellpadctl.exe" "$@" >/dev/null; }
post() { run_wine "$exe_dir/quellpad-post.exe" "$@" | tr -d '\r'; }

start_program() {  # STATUS_FILE
    (cd "$tmp" && timeout 300 "$wine" "$exe_dir/quellpad.exe" >>"$tmp/quellpad.log" 2>&1; echo $? >"$1") &
    background_pids+=($!)
    wait_until 60 panel_exists
}

# ---- the system's messages, posted ----------------------------------------------

start_program "$tmp/first.status" || { fail "quellpad.exe made no panel window"; exit 1; }
pass "quellpad.exe started"
for message in "0x0002 0 0 WM_DESTROY" "0x0082 0 0 WM_NCDESTROY" "0x0110 0 0 WM_INITDIALOG" \
               "0x0110 1 0x7FFF0010 WM_INITDIALOG" "0x0113 1 17 WM_TIMER"; do
    set -- $message
    answer="$(post "$1" "$2" "$3")"
    if [ "$answer" = posted ]; then pass "$4 ($2, $3) posted"; else fail "$4 ($2, $3): '$answer'"; fi
done
# Wine refuses to post a message whose lParam is a pointer, as Windows does.
answer="$(post 0x0046 0 17)"
if [ "$answer" = "refused 1159" ]; then
    pass "WM_WINDOWPOSCHANGING is refused (ERROR_MESSAGE_SYNC_ONLY)"
else
    fail "WM_WINDOWPOSCHANGING: '$answer'"
fi
if ended "$tmp/first.status"; then fail "the panel ended on the posted messages"; fi

ctl toggle || fail "quellpadctl toggle exited $?"
if wait_until 10 shown; then pass "the panel still shows on a toggle"; else fail "the panel did not show"; fi
ctl toggle
if wait_until 10 hidden; then pass "and hides on the next"; else fail "the panel did not hide"; fi
ctl quit || fail "quellpadctl quit exited $?"
if wait_until 30 ended "$tmp/first.status" && [ "$(cat "$tmp/first.status")" = 0 ] && wait_until 10 panel_gone; then
    pass "quellpadctl quit ends it with status 0"
else
    fail "quit after the posted messages: status '$(cat "$tmp/first.status" 2>/dev/null)'"
fi

# ---- messages that end the program ---------------------------------------------

for message in "0x0010 0 0 WM_CLOSE" "0x0111 2 0 IDCANCEL"; do
    set -- $message
    status_file="$tmp/$4.status"
    start_program "$status_file" || { fail "quellpad.exe made no panel window"; continue; }
    post "$1" "$2" "$3" >/dev/null
    if wait_until 30 ended "$status_file" && [ "$(cat "$status_file")" = 0 ] && wait_until 10 panel_gone; then
        pass "$4 posted ends the program with status 0"
    else
        fail "$4 posted: status '$(cat "$status_file" 2>/dev/null)'"
        ctl quit
    fi
done

note "done: $failures failed"
[ $failures -eq 0 ]
