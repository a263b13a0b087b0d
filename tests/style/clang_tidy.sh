#!/bin/bash
# clang-tidy with the tree's .clang-tidy over the program's and the
# companions' sources that the host build compiles, as its
# compile_commands.json compiles them, several files at a time. Prints every
# finding; skipped (77) only where clang-tidy cannot be had.
set -u -o pipefail
root="${1:?usage: clang_tidy.sh SOURCE_DIR BUILD_DIR}"
build="${2:?usage: clang_tidy.sh SOURCE_DIR BUILD_DIR}"
tidy=""
for candidate in clang-tidy-14 clang-tidy; do
    if command -v "$candidate" >/dev/null; then tidy=$candidate; break; fi
done
if [ -z "$tidy" ]; then
    echo "clang-tidy is not installed (scripts/bootstrap.sh installs it): skipped"
    exit 77
fi
if [ ! -s "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: the host build writes it (CMAKE_EXPORT_COMPILE_COMMANDS)"
    exit 2
fi
root=$(cd "$root" && pwd)
mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    grep -E "^$root/(shell|panel|input|backends|platform|platform/framework|res|companions/[a-z_]+)/[^/]+\.cpp$" | sort -u)
if [ ${#sources[@]} -eq 0 ]; then
    echo "no program or companion sources in $build/compile_commands.json"
    exit 2
fi
if ! report=$(printf '%s\0' "${sources[@]}" | xargs -0 -n 4 -P "$(nproc)" "$tidy" -p "$build" --quiet 2>&1); then
    printf '%s\n' "$report" | grep -v '^[0-9]* warnings\? generated\.$'
    echo "clang-tidy (.clang-tidy) finds the above; fix each, or say why not (NOLINT(check) with a reason)"
    exit 1
fi
echo "${#sources[@]} sources: clang-tidy finds nothing"
