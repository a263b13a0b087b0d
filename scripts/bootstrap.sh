#!/usr/bin/env bash
# Installs the Debian packages that are missing, quietly:
#
#   scripts/bootstrap.sh host   what `make run` needs: the build of the program in
#                               the simulated notebook (compiler, CMake, FreeImage,
#                               pixman, GoogleTest)
#   scripts/bootstrap.sh all    what `make test` needs besides: the Windows cross
#                               compilers, 64-bit Wine and the tools that drive it
#                               on a virtual X display, 32-bit Wine under qemu, the
#                               skin generator's cairo, Google Benchmark, and clang
#                               with its sanitizer and libFuzzer run times for the
#                               fuzz targets, and the style checks' clang-format,
#                               clang-tidy and shellcheck (default)
#
# apt's own output goes to a log file, shown only when apt fails.
set -euo pipefail

# The host build of the program, its scenario runner and its tests.
host_packages=(
  build-essential cmake ninja-build pkg-config
  libfreeimage-dev libpixman-1-dev libgtest-dev libgmock-dev
)

# Everything else `make test` uses.
test_packages=(
  git fonts-dejavu-core libcairo2-dev libbenchmark-dev
  g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  libz-mingw-w64-dev dpkg-dev
  wine64 xvfb xdotool x11-xserver-utils x11-utils imagemagick nsis
  xserver-xorg-core xserver-xorg-video-dummy libxxf86vm1 libx11-6
  clang libclang-rt-14-dev
  clang-format clang-tidy shellcheck
)

# The shipped 32-bit program runs here only under 32-bit Wine, itself run by
# qemu's user-mode emulation (this kernel refuses 32-bit code). Its X11
# driver switches display modes only through XRandR, which Wine merely
# recommends.
i386_packages=(qemu-user wine32:i386 libxrandr2:i386)

set_name="${1:-all}"
case "$set_name" in
  host)
    packages=("${host_packages[@]}")
    why="to build the program in the simulated notebook"
    ;;
  all)
    packages=("${host_packages[@]}" "${test_packages[@]}" "${i386_packages[@]}")
    why="for make test: the Windows cross build, Wine (64- and 32-bit), a virtual X display and the fuzz build"
    ;;
  *)
    echo "usage: $0 [host|all]" >&2
    exit 2
    ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
log="$(mktemp "${TMPDIR:-/tmp}/quellpad-apt.XXXXXX.log")"
echo "bootstrap: installing ${missing[*]} ($why; apt's log: $log)"

run_apt() {
  if ! "$@" >>"$log" 2>&1; then
    echo "bootstrap: '$*' failed; the end of its log:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

for package in "${missing[@]}"; do
  if [ "${package%:i386}" != "$package" ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    run_apt $sudo dpkg --add-architecture i386
    break
  fi
done
run_apt $sudo apt-get update
run_apt $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
rm -f "$log"
