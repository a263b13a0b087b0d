#!/usr/bin/env bash
# Reads the resources back from built Windows binaries and checks what
# Windows and its users' tools expect of each shipped one: a version resource
# with the build's version, company, product, description and file name; in
# every program a manifest (asInvoker, the setup requireAdministrator; the
# systems from Vista to the current one; not DPI-aware) and, where the table
# below says so, the product's icon (group 128).
#
#   scripts/check-windows-resources.sh VERSION COMPANY FILE...
#
# Run by the Windows build after it made the binaries (cmake/WindowsResources.cmake).
# WINDRES names the resource compiler that reads them (default
# x86_64-w64-mingw32-windres). Exits 0 when every file passed, 1 otherwise.
set -uo pipefail

windres="${WINDRES:-x86_64-w64-mingw32-windres}"
[ $# -ge 3 ] || { echo "usage: check-windows-resources.sh VERSION COMPANY FILE..." >&2; exit 2; }
version=$1 company=$2
shift 2
# Four fields, the last the build number.
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "check-windows-resources: version '$version' is not four numbers" >&2; exit 2; }
version_commas="$(tr '.' ',' <<<"$version" | sed 's/,/, /g')"

# What each shipped binary carries besides its version: "manifest" (asInvoker),
# "setup" (NSIS's manifest, requireAdministrator), "icon".
declare -A expected=(
    [quellpad.exe]="manifest icon"
    [quellpadctl.exe]="manifest icon"
    [quellpad-color.exe]="manifest icon"
    [quellpad-power.exe]="manifest icon"
    [quellpad-hotkey.exe]="manifest icon"
    [quellpad-display-service.dll]=""
    [quellpad-setup.exe]="setup"
)
# 7, 8, 8.1, 10 and 11; our programs name Vista as well (NSIS's manifest
# does not, and Vista itself reads none of these).
supported_os="35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38
1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"
vista=e2011457-1546-43c5-a5fe-008deee3d3f0

failures=0
problem() { echo "check-windows-resources: $file: $*" >&2; failures=$((failures + 1)); }

# The bytes of resource NAME TYPE in the decompiled script, as text: windres
# writes it as narrow strings ("" for a quote) or, when it takes it for
# UTF-16, as wide ones of \xHHHH words, each two bytes low first.
resource_text() {  # RC NAME TYPE
    perl -ne '
        BEGIN { $head = shift @ARGV }
        if (index($_, $head) == 0) { $inside = 1; next }
        next unless $inside;
        last if /^END/;
        if (/^\s*L"(.*)"\s*$/) {
            my $s = $1;
            $s =~ s/\\x([0-9a-fA-F]{1,4})/my $w = hex $1; chr($w & 0xFF) . chr($w >> 8)/ge;
            print $s;
        } elsif (/^\s*"(.*)"\s*$/) {
            my $s = $1;
            $s =~ s/""/"/g; $s =~ s/\\n/\n/g; $s =~ s/\\r//g; $s =~ s/\\t/\t/g;
            $s =~ s/\\([0-7]{1,3})/chr(oct $1)/ge;
            print $s;
        }
    ' "$2 $3 " "$1"
}
version_value() { sed -n "s/^ *VALUE \"$2\", \"\(.*\)\"$/\1/p" "$1" | head -n 1; }  # RC KEY

for path in "$@"; do
    file="$(basename "$path")"
    failures_before=$failures
    if [ -z "${expected[$file]+set}" ]; then problem "not a shipped binary this check knows"; continue; fi
    rc="$(mktemp)"
    if ! "$windres" -J coff -i "$path" -O rc -o "$rc" 2>/dev/null; then
        problem "its resources cannot be read"
        rm -f "$rc"
        continue
    fi
    wants=" ${expected[$file]} "

    if ! grep -q '^1 VERSIONINFO' "$rc"; then
        problem "no version resource"
    else
        grep -q "^ FILEVERSION $version_commas\$" "$rc" || problem "file version $(sed -n 's/^ FILEVERSION //p' "$rc"), not $version_commas"
        grep -q "^ PRODUCTVERSION $version_commas\$" "$rc" || problem "product version $(sed -n 's/^ PRODUCTVERSION //p' "$rc"), not $version_commas"
        for pair in "FileVersion=$version" "ProductVersion=$version" "ProductName=Quellpad" "CompanyName=$company"; do
            value="$(version_value "$rc" "${pair%%=*}")"
            [ "$value" = "${pair#*=}" ] || problem "${pair%%=*} '$value', not '${pair#*=}'"
        done
        [ -n "$(version_value "$rc" FileDescription)" ] || problem "no FileDescription"
        if [[ $wants != *" setup "* ]]; then
            value="$(version_value "$rc" OriginalFilename)"
            [ "$value" = "$file" ] || problem "OriginalFilename '$value'"
        fi
    fi

    manifest="$(resource_text "$rc" 1 24)"
    if [[ $wants == *" manifest "* || $wants == *" setup "* ]]; then
        if [ -z "$manifest" ]; then
            problem "no manifest"
        else
            level=asInvoker
            [[ $wants == *" setup "* ]] && level=requireAdministrator
            grep -q "requestedExecutionLevel level=\"$level\"" <<<"$manifest" || problem "the manifest does not ask for $level"
            ids="$supported_os"
            [[ $wants == *" manifest "* ]] && ids+=" $vista"
            for id in $ids; do
                grep -qi "supportedOS Id=\"{$id}\"" <<<"$manifest" || problem "the manifest lacks supportedOS {$id}"
            done
            if [[ $wants == *" manifest "* ]] && ! grep -q '<dpiAware[^>]*>false</dpiAware>' <<<"$manifest"; then
                problem "the manifest does not say the program is not DPI-aware"
            fi
        fi
    elif [ -n "$manifest" ]; then
        problem "a DLL with a process manifest"
    fi

    if [[ $wants == *" icon "* ]] && ! grep -q '^128 14 ' "$rc"; then
        problem "no icon 128"
    fi
    rm -f "$rc"
    [ $failures -eq $failures_before ] && echo "check-windows-resources: $file: version $version${expected[$file]:+, ${expected[$file]}}"
done
[ $failures -eq 0 ]
