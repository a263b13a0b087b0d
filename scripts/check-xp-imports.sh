#!/usr/bin/env bash
# Checks that 32-bit Windows executables load on Windows XP SP2: every DLL
# function they import directly must be one XP exports
# (scripts/xp-imports-allowed.txt), nothing may be imported by ordinal, and
# the subsystem version in the header must not ask for a newer system.
# Lists each executable's imports as it goes.
#
#   scripts/check-xp-imports.sh EXE...
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
allowed="${XP_IMPORTS_ALLOWED:-$root/scripts/xp-imports-allowed.txt}"
objdump=i686-w64-mingw32-objdump
command -v "$objdump" >/dev/null || { echo "check-xp-imports: $objdump missing (binutils-mingw-w64-i686)" >&2; exit 1; }
[ $# -gt 0 ] || { echo "usage: check-xp-imports.sh EXE..." >&2; exit 2; }

status=0
for exe in "$@"; do
    headers=$("$objdump" -p "$exe") || { echo "check-xp-imports: cannot read $exe" >&2; status=1; continue; }
    if ! grep -q "^Magic.*(PE32)$" <<<"$headers"; then
        echo "$exe: not a 32-bit executable" >&2
        status=1
        continue
    fi
    # XP is Windows 5.1; the loader refuses a higher subsystem version.
    major=$(awk '/^MajorSubsystemVersion/ {print $2}' <<<"$headers")
    minor=$(awk '/^MinorSubsystemVersion/ {print $2}' <<<"$headers")
    if [ $((major * 100 + minor)) -gt 501 ]; then
        echo "$exe: subsystem version $major.$minor is newer than XP's 5.1" >&2
        status=1
    fi
    # "dll function" per import; "dll #ordinal" for an import by number.
    imports=$(awk '
        /^\tDLL Name: / { dll = tolower($3); next }
        dll != "" && /^\t[0-9a-f]+\t/ {
            if (NF >= 3 && $3 != "<none>") print dll, $3
            else print dll, "#" $2
            next
        }
        /^$/ { dll = "" }
    ' <<<"$headers" | sort -u)
    echo "$exe:"
    awk '{ list[$1] = list[$1] " " $2 } END { for (dll in list) print "  " dll ":" list[dll] }' <<<"$imports" | sort
    missing=$(awk 'NR == FNR { if ($0 !~ /^#/ && NF == 2) ok[tolower($1) " " $2] = 1; next }
                   !($0 in ok)' "$allowed" - <<<"$imports")
    if [ -n "$missing" ]; then
        echo "$exe: imports that XP SP2 does not offer (or not yet checked into $(basename "$allowed")):" >&2
        sed 's/^/  /' <<<"$missing" >&2
        status=1
    fi
done
if [ $status -eq 0 ]; then echo "xp imports: every import is one that XP SP2 exports"; fi
exit $status
