#!/usr/bin/env bash
# Fails when clang-format would change any C++ file of the tree. One version, clang-format 19
# (Debian 12 and 13 both have it), decides: another version formats a few constructs otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${VORREL_CLANG_FORMAT:-clang-format-19}
for tool in git "$clang_format"; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-format: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done
# An assignment from a command substitution fails with git (a process substitution would not).
listing=$(git ls-files -co --exclude-standard -- '*.h' '*.cpp')
mapfile -t files <<<"$listing"
if [[ -z $listing ]]; then
    echo "check-format: git lists no C++ file" >&2
    exit 1
fi
"$clang_format" --dry-run --Werror "${files[@]}"
