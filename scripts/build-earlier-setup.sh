#!/usr/bin/env bash
# Builds the 64-bit setup of an earlier release from its commit, so that the
# setup check can upgrade from it:
#
#   scripts/build-earlier-setup.sh COMMIT OUT_DIR
#
# The commit is checked out in a git worktree of its own under OUT_DIR and
# built there against the FreeImage of this checkout's build-win/freeimage;
# OUT_DIR/COMMIT/quellpad-setup.exe is the result, kept for later runs (a
# setup already there is not built again). Prints the setup's path. Exits 0
# when it is there, 1 when the commit is not in this clone or does not build,
# 77 when a tool is missing (git, cmake, ninja, makensis, the cross compiler).
set -uo pipefail

[ $# -eq 2 ] || { echo "usage: build-earlier-setup.sh COMMIT OUT_DIR" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
commit=$1
mkdir -p "$2" || exit 1
out="$(cd "$2" && pwd)/$commit"
setup="$out/build/quellpad-setup.exe"
if [ -f "$setup" ]; then
    echo "$setup"
    exit 0
fi

for tool in git cmake ninja makensis x86_64-w64-mingw32-g++; do
    command -v "$tool" >/dev/null 2>&1 || { echo "build-earlier-setup: $tool missing" >&2; exit 77; }
done
freeimage="$root/build-win/freeimage/x86_64"
[ -d "$freeimage" ] || { echo "build-earlier-setup: $freeimage missing (make freeimage-win)" >&2; exit 1; }
git -C "$root" cat-file -e "$commit^{commit}" 2>/dev/null ||
    { echo "build-earlier-setup: commit $commit is not in this clone" >&2; exit 1; }

# A worktree left by an interrupted run is made again.
if [ ! -f "$out/src/CMakeLists.txt" ]; then
    rm -rf "$out/src"
    git -C "$root" worktree prune
    git -C "$root" worktree add --detach --force "$out/src" "$commit" >/dev/null 2>&1 ||
        { echo "build-earlier-setup: no worktree of $commit" >&2; exit 1; }
fi
{
    cmake -S "$out/src" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$out/src/cmake/toolchain-x86_64-w64-mingw32.cmake" \
        -DQUELLPAD_FREEIMAGE_DIR="$freeimage" &&
    cmake --build "$out/build" -j "${JOBS:-4}" --target setup
} >"$out/build.log" 2>&1 || { echo "build-earlier-setup: $commit does not build, see $out/build.log" >&2; exit 1; }
[ -f "$setup" ] || { echo "build-earlier-setup: $commit made no setup" >&2; exit 1; }
echo "$setup"
