#!/usr/bin/env bash
# Builds and runs every test: first the debug build (and clang-tidy over its compile commands),
# then the sanitizer build. VORREL_JOBS sets the parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh
scripts/check-layers.sh

jobs=${VORREL_JOBS:-$(nproc)}
for preset in dev asan; do
    echo "=== ${preset} ==="
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
    if [[ $preset == dev ]]; then
        scripts/check-tidy.sh "build/$preset"
    fi
done
