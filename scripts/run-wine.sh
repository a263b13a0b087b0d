#!/usr/bin/env bash
# The real x86_64 program under 64-bit Wine on your own display, with the
# companions: the hot-key service (Ctrl+Alt+Q, seen by Wine only while one of
# its windows has the keyboard focus), the power manager with its on-screen
# display, and the display service (registered with regsvr32):
#
#   scripts/run-wine.sh [EXE_DIR]                  starts everything, waits for the program
#   scripts/run-wine.sh [EXE_DIR] -- VERB          quellpadctl VERB (toggle|brightness|color|quit)
#
# Wine keeps its own prefix in EXE_DIR/wine-prefix (default EXE_DIR
# build-win-x86_64), so ~/.wine is left alone and the settings the program
# stores (such as the last resolution chosen) stay from one run to the next.
# Wine's PowrProf only pretends, so the prefix gets the test-only
# wine-test/powrprof.dll, which keeps the power schemes in the registry.
# When the program ends, the companions and the prefix's Wine server end too.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe_dir="$root/build-win-x86_64"
if [ $# -gt 0 ] && [ "$1" != -- ]; then exe_dir="$1"; shift; fi
exe_dir="$(cd "$exe_dir" && pwd)"
wine="${WINE64:-/usr/lib/wine/wine64}"
wineserver="${WINESERVER:-/usr/lib/wine/wineserver}"

[ -x "$wine" ] || { echo "run-wine: no $wine (Debian package wine64)" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "run-wine: no X display (DISPLAY is empty)" >&2; exit 1; }
[ -f "$exe_dir/quellpad.exe" ] || { echo "run-wine: no $exe_dir/quellpad.exe (make win-x86_64)" >&2; exit 1; }

export WINEPREFIX="$exe_dir/wine-prefix" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;powrprof=n,b}"

if [ "${1:-}" = -- ]; then
    shift
    exec "$wine" "$exe_dir/quellpadctl.exe" "$@"
fi

if [ ! -d "$WINEPREFIX" ]; then
    echo "run-wine: making the Wine prefix $WINEPREFIX (about 15 s)"
fi
# The panel is a borderless pop-up: Wine's X11 driver must not hand it to the
# window manager, or every hide stalls about 2 s.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

ended=0
finish() {
    [ $ended -eq 1 ] && return
    ended=1
    "$wine" "$exe_dir/quellpad-hotkey.exe" quit >/dev/null 2>&1 || true
    "$wine" "$exe_dir/quellpad-power.exe" quit >/dev/null 2>&1 || true
    timeout 20 "$wineserver" -k >/dev/null 2>&1 || true
}
trap finish EXIT
trap 'exit 130' INT TERM

cp "$exe_dir/wine-test/powrprof.dll" "$WINEPREFIX/drive_c/windows/system32/powrprof.dll"
"$wine" regsvr32 /s "$exe_dir/quellpad-display-service.dll" >/dev/null 2>&1 ||
    echo "run-wine: regsvr32 could not register the display service; the resolution buttons stay disabled" >&2

mkdir -p "$WINEPREFIX/logs"
(cd "$WINEPREFIX/logs" && exec "$wine" "$exe_dir/quellpad-power.exe" --log quellpad-power.log >/dev/null 2>&1) &
"$wine" "$exe_dir/quellpad-hotkey.exe" >/dev/null 2>&1 &
cat <<EOF
run-wine: Quellpad is starting, hidden. Show or hide it with
  make run-wine-ctl VERB=toggle      (or scripts/run-wine.sh -- toggle)
and end it with VERB=quit. Ctrl+Alt+Q works too, but only while a Wine
window has the keyboard focus: Wine does not take keys from other programs.
The power manager logs what it receives in
  $WINEPREFIX/logs/quellpad-power.log
EOF
set +e
"$wine" "$exe_dir/quellpad.exe" 2>>"$WINEPREFIX/logs/quellpad.log"
status=$?
echo "run-wine: quellpad.exe ended with status $status"
exit $status
