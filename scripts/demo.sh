#!/usr/bin/env bash
# Opens Vorrel on a demo vault: installs what is missing, builds the viewer and make-vault, writes
# the demo vault into a fresh temporary home directory at
# Dropbox/Apps/1Password/1Password.agilekeychain and starts the viewer with HOME pointing there, so
# the selection scene lists the vault at once. The master password is "vorrel-demo".
#
#   scripts/demo.sh            debug build (the dev preset)
#   scripts/demo.sh --release  optimised build (the release preset)
#
# The temporary home (the demo vault and the settings the viewer writes) is removed when the viewer
# ends; set VORREL_DEMO_KEEP=1 to keep it.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=dev
case "${1:-}" in
"") ;;
--release) preset=release ;;
*)
    echo "usage: $0 [--release]" >&2
    exit 2
    ;;
esac

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "demo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi

# shellcheck source=lib/programs.sh
source scripts/lib/programs.sh

scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target vorrel make-vault
build=build/$preset
vorrel=$(program_path "$build" vorrel)
make_vault=$(program_path "$build" make-vault)

home=$(mktemp -d "${TMPDIR:-/tmp}/vorrel-demo-XXXXXX")
if [[ -z ${VORREL_DEMO_KEEP:-} ]]; then
    trap 'rm -rf "$home"' EXIT
fi
vault=$home/Dropbox/Apps/1Password/1Password.agilekeychain
mkdir -p "$(dirname "$vault")"
"$make_vault" tools/make-vault/demo-vault.json "$vault"

echo "demo: home directory $home"
echo "demo: select the vault, confirm, and unlock it with the master password: vorrel-demo"
status=0
HOME=$home XDG_CONFIG_HOME=$home/.config "$vorrel" || status=$?
exit "$status"
