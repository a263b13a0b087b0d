#!/bin/bash
# Every quoted include of every source and header under the tree, against the
# layers. The program: shell > input > panel > backends > platform (its
# headers beside win32.h, its framework, the stand-in's declarations of the
# Windows API, with res/ and protocol/ beside it); a file includes its own layer or one below.
# protocol/, the wire contracts every program shares, includes nothing of the
# tree but itself and platform/win32.h.
# The stand-in (platform/host) and the simulated notebook (sim/) meet through
# two headers only: a stand-in unit includes no sim/ header but
# sim/world_seam.h, a sim/ unit no stand-in header but
# platform/host/host_seam.h, and the two seam headers nothing of the other
# side; sim/ knows nothing of the program above the platform. Companions,
# tools, tests, benchmarks and scripts stand beside: they may include the
# program, the program never includes them, and nothing includes tests/ or
# bench/ from outside. A folder the check does not know fails it, so a new
# one is placed here first. Prints every include that crosses another way.
set -u -o pipefail
root="${1:?usage: layer_includes.sh SOURCE_DIR}"
cd "$root" || exit 2

# Build trees and hidden folders hold no sources of the project.
files=$(find . -mindepth 1 \( -path './build*' -o -path './out' -o -path './.*' \) -prune -o -type f \
        \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.rc' \) -print |
        sed 's|^\./||' | sort) || { echo "cannot list the sources under $root"; exit 2; }
if [ -z "$files" ]; then
    echo "no sources found under $root"
    exit 2
fi

printf '%s\n' "$files" | awk '
function exists(path,    line, status) {
    if (path in known) return known[path]
    status = (getline line < path)
    if (status >= 0) close(path)
    return known[path] = (status >= 0)
}
function dir(path,    d) { d = path; if (!sub(/\/[^\/]*$/, "", d)) d = "."; return d }
# Where a file stands: a layer of the program (rank 1..5), the stand-in, the
# world, beside, or unknown.
function place(path) {
    if (path ~ /^shell\//) return "shell"
    if (path ~ /^input\//) return "input"
    if (path ~ /^panel\//) return "panel"
    if (path ~ /^backends\//) return "backends"
    if (path ~ /^platform\/[^\/]*$/ || path ~ /^platform\/(framework|host\/include)\//) return "platform"
    if (path ~ /^(res|protocol)\//) return "platform"
    if (path ~ /^platform\/host\//) return "stand-in"
    if (path ~ /^sim\//) return "world"
    if (path ~ /^(companions|tools|tests|bench|scripts)\//) return "beside"
    return "unknown"
}
function rank(p) {
    return p == "shell" ? 5 : p == "input" ? 4 : p == "panel" ? 3 : p == "backends" ? 2 : p == "platform" ? 1 : 0
}
function top(path,    t) { t = path; sub(/\/.*/, "", t); return t }
function report(file, number, text, why) {
    printf "%s:%d: %s (%s)\n", file, number, text, why
    bad = 1
}
# Resolves an include as the compilers find it: beside the file, from the
# root, or in the stand-in'"'"'s declarations of the Windows API.
function resolve(file, name,    d, candidate) {
    candidate = dir(file) "/" name
    sub(/^\.\//, "", candidate)
    if (exists(candidate)) return candidate
    if (exists(name)) return name
    if (exists("platform/host/include/" name)) return "platform/host/include/" name
    return ""
}
function check(file, number, text, target,    from, to) {
    from = place(file)
    to = place(target)
    if (to == "unknown") return report(file, number, text, "a folder the layer check does not know")
    if (to == "beside" && (top(target) == "tests" || top(target) == "bench") && top(target) != top(file))
        return report(file, number, text, "nothing includes tests or benchmarks")
    if (from == "beside") return
    # The wire contracts are read by every program: they lean on nothing of
    # ours but the Windows header.
    if (top(file) == "protocol" && top(target) != "protocol" && target != "platform/win32.h")
        return report(file, number, text, "protocol/ includes only protocol/ and platform/win32.h")
    if (rank(from) > 0) {
        if (rank(to) == 0) return report(file, number, text, "the program includes only the program")
        if (rank(to) <= rank(from)) return
        return report(file, number, text, from " includes " to ", a layer above it")
    }
    if (from == "stand-in") {
        if (rank(to) == 1 || to == "stand-in") return
        if (to == "world" && target == "sim/world_seam.h" && file != "platform/host/host_seam.h") return
        if (to == "world") return report(file, number, text, "the stand-in sees the world through sim/world_seam.h only")
        return report(file, number, text, "the stand-in knows nothing of the program above the platform")
    }
    if (from == "world") {
        if (to == "world" || rank(to) == 1) return
        if (to == "stand-in" && target == "platform/host/host_seam.h" && file != "sim/world_seam.h") return
        if (to == "stand-in") return report(file, number, text, "the world sees the stand-in through platform/host/host_seam.h only")
        return report(file, number, text, "the world knows nothing of the program above the platform")
    }
    return report(file, number, text, "a folder the layer check does not know")
}
{
    file = $0
    if (place(file) == "unknown") { printf "%s: in a folder the layer check does not know\n", file; bad = 1; next }
    number = 0
    while ((status = (getline line < file)) > 0) {
        ++number
        if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        name = line
        sub(/^[^"]*"/, "", name)
        sub(/".*$/, "", name)
        text = "#include \"" name "\""
        target = resolve(file, name)
        # A header the system or a build tree provides (FreeImage.h, a
        # generated file) is not the project'"'"'s: only the project'"'"'s own
        # folders are placed.
        if (target == "") {
            if (top(name) != name && place(name) != "unknown") report(file, number, text, "not found")
            continue
        }
        check(file, number, text, target)
    }
    if (status < 0) { printf "%s: cannot be read\n", file; bad = 1 }
    close(file)
    ++count
}
END {
    if (count == 0) { print "no sources read"; exit 2 }
    if (bad) exit 1
    printf "%d files: every include keeps to the layers\n", count
}'
