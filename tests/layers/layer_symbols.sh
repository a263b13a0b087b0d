#!/bin/bash
# What the include check cannot see: a call (or a read, or a vtable) that
# reaches a layer above through a declaration of its own. Reads the symbols of
# each layer's static library, given bottom to top (NAME=LIBRARY ...), and
# names every symbol a library needs that only a library above it defines.
# Weak definitions (inline functions, templates, vtables of inline classes)
# are each user's own copy and place nothing.
set -u -o pipefail
nm_tool="${1:?usage: layer_symbols.sh NM NAME=LIBRARY...}"
shift
if [ $# -lt 2 ]; then
    echo "layer_symbols.sh needs at least two layers"
    exit 2
fi

listing=$(mktemp)
trap 'rm -f "$listing"' EXIT
rank=0
for layer in "$@"; do
    name=${layer%%=*}
    library=${layer#*=}
    rank=$((rank + 1))
    if [ ! -s "$library" ]; then
        echo "$name: no library at $library"
        exit 2
    fi
    # file[object]: symbol type [value size]
    "$nm_tool" -A -P "$library" | awk -v rank="$rank" -v name="$name" '{ print rank, name, $1, $2, $3 }' >>"$listing" ||
        { echo "$name: cannot read the symbols of $library"; exit 2; }
done

awk -v layers="$#" '
$5 ~ /^[TDBRGS]$/ && !($4 in home) { home[$4] = $1; homeName[$4] = $2; homeObject[$4] = $3; defined++ }
$5 == "U" { need[++count] = $0 }
END {
    if (defined == 0) { print "no symbols defined in any layer"; exit 2 }
    for (i = 1; i <= count; i++) {
        split(need[i], f, " ")
        if ((f[4] in home) && home[f[4]] > f[1]) {
            object = f[3]; sub(/^.*\[/, "", object); sub(/\]:$/, "", object)
            definer = homeObject[f[4]]; sub(/^.*\[/, "", definer); sub(/\]:$/, "", definer)
            printf "%s %s needs %s, defined above it in %s %s\n", f[2], object, f[4], homeName[f[4]], definer
            bad = 1
        }
    }
    if (bad) exit 1
    printf "%d layers: no library needs a layer above it\n", layers
}' "$listing" | { command -v c++filt >/dev/null && c++filt || cat; }
