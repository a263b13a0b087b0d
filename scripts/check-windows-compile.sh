#!/usr/bin/env bash
# Compiles every source of the program (not the host stand-in, not the
# simulation) with the Windows cross compilers against the real Windows
# headers, so that the program stays real Windows code.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${BUILD_DIR:-build}/windows-compile
mkdir -p "$out/include"
# The program includes FreeImage.h; the Windows library itself is built later
# by the Windows build, this check needs only its header.
ln -sf /usr/include/FreeImage.h "$out/include/FreeImage.h"
shopt -s nullglob
sources=(shell/*.cpp panel/*.cpp input/*.cpp backends/*.cpp platform/*.cpp platform/framework/*.cpp)
status=0
jobs=()
for compiler in i686-w64-mingw32-g++ x86_64-w64-mingw32-g++; do
  if ! command -v "$compiler" >/dev/null; then
    echo "missing $compiler (scripts/bootstrap.sh installs it)" >&2
    exit 1
  fi
  for source in "${sources[@]}"; do jobs+=("$compiler $source"); done
done
compile() {
  local compiler=${1%% *} source=${1#* }
  "$compiler" -std=c++17 -Wall -Wextra -Wno-unused-parameter -Werror=return-type \
    -DFREEIMAGE_LIB -I. -I"$out/include" -c "$source" -o "$out/${compiler%%-*}-${source//\//_}.o"
}
export -f compile
export out
printf '%s\n' "${jobs[@]}" | xargs -P "$(nproc)" -I{} bash -c 'compile "$@"' _ {} || status=1
if [ $status -eq 0 ]; then echo "windows compile check: all program sources compile for i686 and x86_64"; fi
exit $status
