#!/bin/bash
# The scenario runner's own behaviour, one case per call:
#   runner_test.sh QUELLPAD_SIM SOURCE_DIR WORK_DIR CASE
# Cases: crash, time-limit, output-folder, trace-file, verbs-documented,
# observations, malformed, portable.
set -u
sim=$1 source=$2 work=$3 case=$4
here=$source/tests/runner
rm -rf "$work" && mkdir -p "$work" || exit 1

fail() { echo "FAIL: $*"; exit 1; }

# run EXPECTED_STATUS ARGS...: runs the runner, keeps its output in $output.
run() {
    local expected=$1
    shift
    output=$(timeout 120 "$sim" "$@" 2>&1)
    local status=$?
    [ "$status" -eq "$expected" ] || fail "quellpad-sim $* exited $status, not $expected:
$output"
}

# has PATTERN: the runner's output has a line matching PATTERN (grep -E).
has() { grep -Eq -- "$1" <<<"$output" || fail "no line matching '$1' in:
$output"; }

case $case in
crash)
    # A crashed run is named with its signal, and its trace is kept up to the crash.
    run 1 --out "$work/out" "$here/crash.qps"
    has '^run 1: crashed with signal 6 \(Aborted\); its trace up to the crash is in .*/crash\.trace$'
    has '^crash: 1 run\(s\), 1 failed$'
    grep -q ' process.start ' "$work/out/crash.trace" || fail "the trace lost its start"
    grep -q ' send.toggle ' "$work/out/crash.trace" || fail "the trace lost the toggle"
    grep -q ' layered.alpha .*alpha=255' "$work/out/crash.trace" || fail "the trace lost the fade"
    ;;
time-limit)
    # A run that outlasts the limit is stopped and reported; what it did is kept.
    run 1 --quiet --time-limit 1 --out "$work/out" "$here/slow.qps"
    has '^run 1: still running after 1 s, stopped; its trace so far is in .*/slow\.trace$'
    grep -q ' input.move ' "$work/out/slow.trace" || fail "the stopped run's trace is empty"
    run 2 --time-limit 0 "$here/crash.qps"
    ;;
output-folder)
    # An output folder that cannot be made, or is a file, stops the runner before any run.
    touch "$work/file"
    run 2 --out "$work/file/out" "$source/tests/scenarios/bad_input.qps"
    has "^quellpad-sim: cannot make the output folder $work/file/out: Not a directory$"
    run 2 --out "$work/file" "$source/tests/scenarios/bad_input.qps"
    has "^quellpad-sim: the output folder $work/file is not a folder$"
    [ ! -e "$work/file/out" ] || fail "something was written"
    ;;
trace-file)
    # A trace file that cannot be written fails its run and says why.
    mkdir -p "$work/out/bad_input.trace"
    run 1 --out "$work/out" "$source/tests/scenarios/bad_input.qps"
    has "^ERROR run 1: cannot write its trace to $work/out/bad_input.trace: Is a directory$"
    has '^bad_input: 1 run\(s\), 1 failed$'
    ;;
verbs-documented)
    # Every verb the runner knows is described in the scenario language's document.
    run 0 --verbs
    doc=$source/docs/scenarios.md
    names=$(sed -n '2,/^$/p' <<<"$output" | sed -E 's/^  ([^ ]+( [^ ]+)*)  +.*/\1/;t;d')
    [ "$(wc -l <<<"$names")" -gt 30 ] || fail "too few verbs read from --verbs: $names"
    missing=""
    while read -r name; do
        grep -Eq "\`$name( |\`|\\\\\|)" "$doc" || missing="$missing $name"
    done <<<"$names"
    [ -z "$missing" ] || fail "verbs not described in docs/scenarios.md:$missing"
    ;;
observations)
    # Observations that do not hold are reported with what was seen; the run goes on.
    run 1 --quiet --out "$work/out" "$here/observations_fail.qps"
    has '^FAILED line 7: expect focusRow 1\|2 \(saw 3\)$'
    has '^FAILED line 8: expect focusRow 5\.\.7 \(saw 3\)$'
    has '^FAILED line 9: expect look\[2\] Focused\|Highlighted \(saw 0 \(Normal\)\)$'
    # In order: the second process.start is looked for after mutex.create.
    has '^FAILED line 12: expect-trace process.start \(saw no such line after trace line [0-9]+, which has [0-9]+ lines\)$'
    has '^FAILED line 13: expect-no-trace reg.open \(saw trace line [0-9]+: t=0 reg.open '
    has '^FAILED line 14: expect-registry HKCU Software.ZEL0100 absent \(saw present\)$'
    has '^FAILED line 15: expect-registry HKCU Software.ZEL0100 TINTARO_MODE present \(saw absent\)$'
    has '^run 1: 3 passed, 7 failed$'
    ;;
malformed)
    # Every malformed line is named, and nothing runs.
    run 2 --out "$work/out" "$here/malformed.qps"
    for number in 3 4 5 6 7 8 9 10 11 12 13; do has "malformed\.qps:$number: "; done
    has "malformed\.qps:5: .*one of Normal, Focused, Highlighted, Disabled"
    has "malformed\.qps:12: .*INDEX a number or a row's or an item's name, not look\[power\.Nothing\]"
    has "malformed\.qps:13: .*a row's or an item's name.*not 'powr'"
    [ ! -e "$work/out/malformed.trace" ] || fail "a malformed scenario ran"
    ;;
portable)
    # --portable-check names every line the Wine runner cannot play, with why;
    # a scenario that says portable but is not is malformed and nothing runs.
    run 0 --portable-check "$source/tests/scenarios/show_hide.qps"
    has 'show_hide\.qps: portable$'
    run 1 --portable-check "$source/tests/scenarios/bad_input.qps"
    has "bad_input\.qps: not portable: no \`portable\` header line$"
    has "bad_input\.qps: not portable: line 10: 'expect keepHidden': the Wine runner cannot read it"
    run 2 --out "$work/out" "$here/not_portable.qps"
    has "not_portable\.qps: says portable, but line 3: 'acpi': the ACPI device exists only in the simulated notebook$"
    has "line 4: 'os 6\.1': the Wine prefix reports XP \(5\.1\) or Vista \(6\.0\) here$"
    has "line 5: 'registry HKLM': the Wine runner sets up HKCU only$"
    has "line 7: 'expect focusRow': the Wine runner cannot read it from outside the program$"
    has "line 8: 'expect-trace': the trace is the stand-in's record"
    has "line 9: 'drag': the Wine runner cannot do it yet$"
    has "line 13: 'expect a11y\.hit\[10,10\]': the Wine runner cannot read it from outside the program$"
    if grep -q 'line 1[012]:' <<<"$output"; then fail "a portable line was refused: $output"; fi
    [ ! -e "$work/out/not_portable.trace" ] || fail "a scenario that is not portable ran"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
echo "ok: $case"
