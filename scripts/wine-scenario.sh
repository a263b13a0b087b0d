#!/usr/bin/env bash
# Plays a portable scenario on the real x86_64 program under Wine, in the
# world scripts/wine-world.sh made:
#
#   scripts/wine-scenario.sh WORLD_DIR EXE_DIR SCENARIO.qps
#
# The test-only wine-test/wine-runner.exe plays it and says, as quellpad-sim
# does, which lines failed. Exits with the runner's status (0 passed, 1 a
# line failed, 2 not portable or not playable), 77 without wine64, Xvfb or
# xrandr (as the world's set-up), 1 when the world or a build output is missing.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-lib.sh"
log_as wine-scenario
world=${1:-}
exe_dir="$(cd "${2:-}" 2>/dev/null && pwd)" || exe_dir=${2:-}
scenario="$(cd "$(dirname "${3:-.}")" && pwd)/$(basename "${3:-}")"
need_wine
need_tools Xvfb xrandr  # what the world needs: without them it was skipped too
need_files "$exe_dir" quellpad.exe wine-test/wine-runner.exe wine-test/sequence-hook.dll
stop_if_missing
if [ ! -f "$world/env" ]; then
    fail "no Wine world in $world (scripts/wine-world.sh setup $world)"
    exit 1
fi
source "$world/env"
windows() { printf 'Z:%s' "${1//\//\\}"; }  # PATH: as the Windows programs read it
name="$(basename "$scenario" .qps)"
log="$world/$name.messages"
started=$SECONDS
timeout 300 "$wine" "$exe_dir/wine-test/wine-runner.exe" "$(windows "$exe_dir")" "$(windows "$scenario")" \
    "$(windows "$log")" 2>>"$world/wine.log" | tr -d '\r'
status=${PIPESTATUS[0]}
note "$name: status $status after $((SECONDS - started)) s"
exit "$status"
