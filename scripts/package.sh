#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds the release preset, runs the
# packaging tests, packs with cpack and prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/release
out="$build/packages"
cmake --preset release
cmake --build --preset release -j "${VORREL_JOBS:-$(nproc)}"
ctest --preset release -R '^packaging\.'

rm -f "$out"/*.deb
(cd "$build" && cpack -G DEB -B "$(pwd)/packages") >"$build/cpack.log" 2>&1 || {
    cat "$build/cpack.log" >&2
    exit 1
}
deb=$(ls "$out"/*.deb)
echo "$(pwd)/$deb"
