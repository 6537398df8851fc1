#!/usr/bin/env bash
# Runs clang-tidy 19 with the checks of .clang-tidy over the C++ files of the viewer and
# vorrel-cli (not the tests, benchmarks, fuzz targets or tools), with the compile commands of a
# configured and built build folder (the generated ui_*.h and moc files must exist). Prints every
# finding and fails when there is one.
#
#   scripts/check-tidy.sh [BUILD_DIR]        (default build/dev; jobs: $VORREL_JOBS or nproc)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
clang_tidy=${VORREL_CLANG_TIDY:-clang-tidy-19}
jobs=${VORREL_JOBS:-$(nproc)}
for tool in git "$clang_tidy"; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-tidy: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done
if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "check-tidy: $build/compile_commands.json is missing: configure and build $build first" >&2
    exit 1
fi

listing=$(git ls-files -co --exclude-standard -- \
    'vault/*.cpp' 'agilekeychain/*.cpp' 'opvault/*.cpp' 'formats/*.cpp' 'process/*.cpp' 'content/*.cpp' 'toolkit/*.cpp' 'detail/*.cpp' 'discovery/*.cpp' 'app/*.cpp' \
    'resources/*.cpp' 'main/*.cpp' 'cli/*.cpp')
if [[ -z $listing ]]; then
    echo "check-tidy: git lists no C++ file" >&2
    exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Warnings that GCC knows and clang does not are in the GCC compile commands: not a finding.
status=0
printf '%s\n' "$listing" |
    xargs -P "$jobs" -n 4 "$clang_tidy" -p "$build" --quiet \
        --extra-arg=-Wno-unknown-warning-option >"$log" 2>&1 || status=$?
if ((status != 0)); then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' "$log" >&2 || true
    echo "check-tidy: clang-tidy found faults (the checks and why: .clang-tidy)" >&2
    exit 1
fi
echo "clang-tidy: $(wc -l <<<"$listing") files, no finding."
