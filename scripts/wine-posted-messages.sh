#!/usr/bin/env bash
# Posts the real x86_64 panel, under 64-bit Wine, the messages the system
# only sends (WM_DESTROY, WM_NCDESTROY, WM_INITDIALOG), a WM_TIMER whose
# lParam is no timer procedure, a message that carries a pointer and the
# system command Wine answers with a modal dialog box of its own on the
# panel's thread (WM_SYSCOMMAND 0xF141), as any program on the desktop may;
# then checks that the panel still shows, hides and quits with status 0. Then WM_CLOSE and the Cancel command, each posted
# to a fresh panel, must end it with status 0.
#
#   scripts/wine-posted-messages.sh [EXE_DIR]
#
# EXE_DIR holds quellpad.exe, quellpadctl.exe and post-message.exe (default
# build-win-x86_64). The set-up is that of scripts/wine-run.sh: a virtual X
# display, a fresh prefix with unmanaged windows. Exits 0 when every check
# passed, 1 when one failed or an executable is missing, 77 when this machine
# cannot run it.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
exe_dir="$(cd "${1:-$root/build-win-x86_64}" 2>/dev/null && pwd)" || exe_dir="${1:-$root/build-win-x86_64}"
log_as wine-posted

need_wine
need_tools Xvfb xdotool xwininfo
need_files "$exe_dir" quellpad.exe quellpadctl.exe post-message.exe
stop_if_missing

make_tmp quellpad-posted
show_logs_on_failure=1
start_xvfb -noreset
make_prefix
note "Wine prefix made"

post() { run_wine "$exe_dir/post-message.exe" CQuellpad Quellpad "$@" | tr -d '\r'; }  # MESSAGE WPARAM LPARAM
start_program() {  # STATUS_FILE: started, and its panel there
    background_log=quellpad.log start_background "$1" "$exe_dir/quellpad.exe"
    wait_until 60 panel_exists
}

# ---- the system's messages, posted ----------------------------------------------

start_program "$tmp/first.status" || { fail "quellpad.exe made no panel window"; exit 1; }
pass "quellpad.exe started"
for message in "0x0002 0 0 WM_DESTROY" "0x0082 0 0 WM_NCDESTROY" "0x0110 0 0 WM_INITDIALOG" \
               "0x0110 1 0x7FFF0010 WM_INITDIALOG" "0x0113 1 17 WM_TIMER" "0x0112 0xF141 0 WM_SYSCOMMAND"; do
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

finish
