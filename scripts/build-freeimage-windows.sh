#!/usr/bin/env bash
# Builds FreeImage for Windows (i686 and x86_64) as a static library with the
# PNG codec only, from Debian's source packages `freeimage` and `libpng1.6`
# and Debian's zlib for MinGW (libz-mingw-w64-dev).
#
#   scripts/build-freeimage-windows.sh [OUT_DIR]     (default build-win/freeimage)
#
# Result, per architecture: OUT_DIR/<arch>/include/FreeImage.h and
# OUT_DIR/<arch>/lib/{libfreeimage.a,libpng16.a}, and a check program
# OUT_DIR/<arch>/bin/freeimage-check.exe. A finished architecture is
# kept (OUT_DIR/<arch>/.built holds what it was built from), so a second run
# does nothing. Nothing of FreeImage or libpng is kept in the repository.
#
# FreeImage numbers its formats in the order it registers its codecs
# (FIF_PNG is 13). A build without the other codecs must keep those numbers,
# so the library's registration list is replaced by ours
# (scripts/freeimage-win/png_only_plugins.cpp): every format is registered by
# name in the library's order, only PNG with functions.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-win/freeimage}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
ours="$root/scripts/freeimage-win"
archs=(i686 x86_64)
jobs=$(nproc)

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# What a finished build was made from; a change of any of it rebuilds.
fingerprint() {
    cat "$0" "$ours"/* | sha256sum | cut -c1-16
}

all_built() {
    local arch
    for arch in "${archs[@]}"; do
        [ -f "$out/$arch/.built" ] && [ "$(cat "$out/$arch/.built")" = "$(fingerprint)" ] || return 1
    done
}

if all_built; then
    echo "freeimage-win: up to date in $out"
    exit 0
fi

# ---- Debian packages and sources -------------------------------------------

have_package() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

need=()
for package in libz-mingw-w64-dev dpkg-dev g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32; do
    have_package "$package" || need+=("$package")
done

# apt-get source needs a deb-src entry for this machine's release.
. /etc/os-release
codename="${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"
has_deb_src() {
    grep -rhsE "^[[:space:]]*deb-src[[:space:]].*[[:space:]]${codename}[[:space:]]" /etc/apt/sources.list /etc/apt/sources.list.d/*.list && return 0
    # deb822 files: a stanza whose Types include deb-src and whose Suites include the release.
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v release="$codename" '
            BEGIN { RS = ""; found = 0 }
            /(^|\n)Types:[^\n]*deb-src/ && match($0, /(^|\n)Suites:[^\n]*/) {
                suites = substr($0, RSTART, RLENGTH)
                if (suites ~ ("[ :]" release "([ \n]|$)")) found = 1
            }
            END { exit found ? 0 : 1 }' "$file" && return 0
    done
    return 1
}
updated=0
if ! has_deb_src >/dev/null; then
    echo "freeimage-win: adding a deb-src entry for $codename"
    $sudo tee /etc/apt/sources.list.d/debian-src-$codename.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo apt-get update -qq
    updated=1
fi
if [ ${#need[@]} -gt 0 ]; then
    echo "freeimage-win: installing ${need[*]}"
    [ $updated -eq 1 ] || $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

src="$out/src"
mkdir -p "$src"
fetch_source() {
    local package=$1 dir
    dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$2-*" | head -n1)
    if [ -z "$dir" ]; then
        (cd "$src" && apt-get source -qq "$package" >/dev/null)
        dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$2-*" | head -n1)
    fi
    [ -n "$dir" ] || { echo "freeimage-win: apt-get source $package gave no source tree" >&2; exit 1; }
    echo "$dir"
}
freeimage_src=$(fetch_source freeimage freeimage)
libpng_src=$(fetch_source libpng1.6 libpng1.6)
echo "freeimage-win: sources $freeimage_src $libpng_src"

# ---- Our registration list in a copy of the library's Plugin.cpp ------------

work="$out/work"
rm -rf "$work"
mkdir -p "$work"
# The list of AddNode calls from BMP to JXR (with the compiler guard around
# JXR) becomes one call of ours; the rest of the file is left as it is.
awk '
    /AddNode\(InitBMP\)/ { print "\t\t\tRegisterBuiltInPlugins(s_plugins);"; skipping = 1; replaced++; next }
    skipping && /AddNode\(InitJXR\)/ { skipping = 0; after_last = 1; next }
    skipping { next }
    after_last && /^#endif/ { after_last = 0; next }
    { after_last = 0; print }
    /^#include "Plugin.h"/ { print "void RegisterBuiltInPlugins(PluginList *list);"; declared++ }
    END { if (replaced != 1 || declared != 1 || skipping) exit 1 }
' "$freeimage_src/Source/FreeImage/Plugin.cpp" > "$work/Plugin.cpp" || {
    echo "freeimage-win: the registration list in Plugin.cpp was not where it was expected" >&2
    exit 1
}
if grep -q "AddNode(Init" "$work/Plugin.cpp"; then
    echo "freeimage-win: Plugin.cpp still registers codecs of its own" >&2
    exit 1
fi

# The library without the other codecs and the support files only they use.
freeimage_sources=()
for file in "$freeimage_src"/Source/FreeImage/*.cpp "$freeimage_src"/Source/FreeImage/*.c \
            "$freeimage_src"/Source/Metadata/*.cpp "$freeimage_src"/Source/FreeImageToolkit/*.cpp; do
    case "$(basename "$file")" in
        Plugin.cpp) freeimage_sources+=("$work/Plugin.cpp") ;;
        PluginPNG.cpp) freeimage_sources+=("$file") ;;
        Plugin*.cpp | J2KHelper.cpp | MNGHelper.cpp | PSDParser.cpp | TIFFLogLuv.cpp | XTIFF.cpp | JPEGTransform.cpp) ;;
        *) freeimage_sources+=("$file") ;;
    esac
done
freeimage_sources+=("$ours/png_only_plugins.cpp")

libpng_sources=()
for name in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
            pngwio pngwrite pngwtran pngwutil; do
    libpng_sources+=("$libpng_src/$name.c")
done

# ---- Per architecture -------------------------------------------------------

# Writes a ninja file that builds libpng16.a, libfreeimage.a and, linked
# against them, bin/freeimage-check.exe (exits 0 on Windows when the format
# numbering holds).
write_ninja() {
    local arch=$1 triplet=$1-w64-mingw32 dest="$out/$1" objects="$work/$1"
    local common="-O2 -DNDEBUG -DFREEIMAGE_LIB -I$objects/png-include -I$freeimage_src/Source"
    {
        echo "rule cc"
        echo "  command = $triplet-gcc $common -c \$in -o \$out"
        echo "rule cxx"
        echo "  command = $triplet-g++ -std=gnu++14 $common -fexceptions -Wno-deprecated-declarations" \
             "-I$freeimage_src/Source/Metadata -I$freeimage_src/Source/FreeImageToolkit" \
             "-c \$in -o \$out"
        echo "rule ar"
        echo "  command = rm -f \$out && $triplet-ar rcs \$out \$in"
        echo "rule link"
        echo "  command = $triplet-g++ -static -I$dest/include -DFREEIMAGE_LIB \$in -o \$out -L$dest/lib -lfreeimage -lpng16 -lz"
        local source object png_objects="" freeimage_objects=""
        for source in "${libpng_sources[@]}"; do
            object="$objects/png/$(basename "${source%.c}").o"
            echo "build $object: cc $source"
            png_objects+=" $object"
        done
        for source in "${freeimage_sources[@]}"; do
            object="$objects/freeimage/$(basename "$source").o"
            case "$source" in
                *.c) echo "build $object: cc $source" ;;
                *) echo "build $object: cxx $source" ;;
            esac
            freeimage_objects+=" $object"
        done
        echo "build $dest/lib/libpng16.a: ar$png_objects"
        echo "build $dest/lib/libfreeimage.a: ar$freeimage_objects"
        echo "build $dest/bin/freeimage-check.exe: link $ours/link_check.cpp | $dest/lib/libpng16.a $dest/lib/libfreeimage.a"
    } > "$objects/build.ninja"
}

for arch in "${archs[@]}"; do
    dest="$out/$arch"
    if [ -f "$dest/.built" ] && [ "$(cat "$dest/.built")" = "$(fingerprint)" ]; then continue; fi
    start=$SECONDS
    rm -rf "$dest"
    mkdir -p "$dest/include" "$dest/lib" "$work/$arch/png" "$work/$arch/freeimage" "$work/$arch/png-include"
    # libpng with its prebuilt default configuration.
    cp "$libpng_src/png.h" "$libpng_src/pngconf.h" "$work/$arch/png-include/"
    cp "$libpng_src/scripts/pnglibconf.h.prebuilt" "$work/$arch/png-include/pnglibconf.h"
    cp "$libpng_src/png.h" "$libpng_src/pngconf.h" "$work/$arch/png-include/pnglibconf.h" \
       "$freeimage_src/Source/FreeImage.h" "$dest/include/"
    write_ninja "$arch"
    if ! ninja -C "$work/$arch" -j "$jobs" > "$work/$arch/build.log" 2>&1; then
        grep -v '^\[' "$work/$arch/build.log" | head -n 40 >&2
        echo "freeimage-win: $arch failed (log: $work/$arch/build.log)" >&2
        exit 1
    fi
    fingerprint > "$dest/.built"
    echo "freeimage-win: $arch built in $((SECONDS - start)) s"
done
rm -rf "$work"
