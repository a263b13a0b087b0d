#!/bin/bash
# Every shell script of scripts/ and tests/ through shellcheck at warning level.
# Prints each finding; skipped (77) only where shellcheck cannot be had.
set -u -o pipefail
root="${1:?usage: shellcheck.sh SOURCE_DIR}"
cd "$root" || exit 2
if ! command -v shellcheck >/dev/null; then
    echo "shellcheck is not installed (scripts/bootstrap.sh installs it): skipped"
    exit 77
fi
mapfile -t scripts < <(find scripts tests -type f -name '*.sh' | sort)
if [ ${#scripts[@]} -eq 0 ]; then
    echo "no shell scripts found under $root"
    exit 2
fi
if ! shellcheck -S warning -f gcc "${scripts[@]}"; then
    echo "shellcheck -S warning finds the above in the shell scripts"
    exit 1
fi
echo "${#scripts[@]} shell scripts: shellcheck -S warning finds nothing"
