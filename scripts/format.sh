#!/usr/bin/env bash
# Formats every C and C++ source of the tree in place with clang-format 14
# and the tree's .clang-format; with --check, changes nothing and lists the
# sources that differ from it (status 1). Build trees, out/ and hidden
# folders hold no sources of the project. Status 77 where clang-format 14
# cannot be had: another version lays some lines out differently.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
    formatter=$candidate
    break
  fi
done
if [ -z "$formatter" ]; then
  echo "clang-format 14 is not installed (scripts/bootstrap.sh installs it): skipped"
  exit 77
fi

mapfile -t sources < <(find . -mindepth 1 \( -path './build*' -o -path './out' -o -path './.*' \) -prune -o \
                         -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print | sed 's|^\./||' | sort)
if [ ${#sources[@]} -eq 0 ]; then
  echo "no sources found"
  exit 2
fi

if ! $check; then
  printf '%s\0' "${sources[@]}" | xargs -0 -n 16 -P "$(nproc)" "$formatter" -i --style=file
  exit
fi
# Each source that differs (or that clang-format cannot read), by name; one
# process a source keeps the names whole in the parallel output.
differing=$(printf '%s\0' "${sources[@]}" |
            xargs -0 -P "$(nproc)" -I{} sh -c '"$1" --dry-run --Werror --style=file "$2" >/dev/null 2>&1 || echo "$2"' \
              _ "$formatter" {} | sort)
if [ -n "$differing" ]; then
  printf '%s\n' "$differing"
  echo "$(printf '%s\n' "$differing" | wc -l) of ${#sources[@]} sources differ from .clang-format; scripts/format.sh (make format) formats them"
  exit 1
fi
echo "${#sources[@]} sources: every one formatted as .clang-format says"
