#!/bin/bash
# The stand-in (platform/host) and the simulated notebook (sim/) meet through
# two headers only: a stand-in unit includes no sim/ header but
# sim/world_seam.h, a sim/ unit no stand-in header but
# platform/host/host_seam.h, and the two seam headers nothing of the other
# side. Prints every include that crosses another way.
root="${1:?usage: seam_includes.sh SOURCE_DIR}"
cd "$root" || exit 2
status=0
check() {  # FILES... -- PATTERN ALLOWED
    local pattern="$1" allowed="$2"
    shift 2
    local hits
    hits=$(grep -Hn "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$pattern" "$@" 2>/dev/null |
           grep -v "\"$allowed\"")
    if [ -n "$hits" ]; then
        echo "$hits"
        status=1
    fi
}
check 'sim/' 'sim/world_seam.h' platform/host/*.cpp platform/host/*.h
check 'platform/host/' 'platform/host/host_seam.h' sim/*.cpp sim/*.h
check 'sim/' '-' platform/host/host_seam.h
check 'platform/host/' '-' sim/world_seam.h
[ $status -eq 0 ] && echo "the seam holds"
exit $status
