#!/usr/bin/env bash
# The README's first command, end to end: runs scripts/demo.sh itself on a private Xvfb display,
# as a newcomer types it. The script installs what is missing, builds, writes the demo vault into
# a fresh home and starts the viewer there; this check then sees "Choose a Vault" list the demo
# vault (Return picks it, and the settings name the vault the script wrote), unlocks it with the
# README's password, closes the window and expects the script to end with status 0 and remove
# its home.
#
#   demo-check.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
step_timeout=${VORREL_GUI_STEP_TIMEOUT:-120}
here=$(cd "$(dirname "$0")" && pwd)
session_name=demo-check
# shellcheck source-path=SCRIPTDIR source=x11-session.sh
source "$here/x11-session.sh"
session_begin vorrel-demo-check

start_display
unset WAYLAND_DISPLAY
# The demo's home goes below this check's folder, so that nothing is left if the check fails.
mkdir -p "$work/tmp"
TMPDIR=$work/tmp "$source_dir/scripts/demo.sh" >"$viewer_stdout" 2>"$viewer_stderr" &
app_pid=$!
log "scripts/demo.sh started (pid $app_pid)"

# The build may take a while on a fresh clone: the window's appearance is the first bound.
wait_until "the demo's home directory" output_has 'demo: home directory '
demo_home=$(sed -n 's/^demo: home directory //p' "$viewer_stdout" | head -n 1)
vault=$demo_home/Dropbox/Apps/1Password/1Password.agilekeychain
[[ -f $vault/data/default/encryptionKeys.js ]] || fail "the demo vault was not written at $vault"

dialog=$(window_named '^Choose a Vault') || true
[[ -n $dialog ]] || fail "the selection scene did not appear"
focus_window "$dialog"
xdotool key --clearmodifiers Return
wait_until "the selection scene to close" no_window_named '^Choose a Vault'
settings=$demo_home/.config/Vorrel/Vorrel.conf
wait_until "the settings to be written" grep -q '^vaultPath=' "$settings"
grep -qxF "vaultPath=$vault" "$settings" || fail "the vault picked is not the demo vault: $(grep '^vaultPath=' "$settings")"
log "Choose a Vault listed the demo vault"

main_window=$(window_named '^Dropbox .+ Vorrel$') || true
[[ -n $main_window ]] || fail "the main window did not appear"
focus_window "$main_window"
xdotool type --clearmodifiers --delay 5 -- vorrel-demo
xdotool key --clearmodifiers Return
wait_until "the vault to unlock" output_has 'segue with identifier Optional("vaultEmbed") triggered'
log "unlocked with the README's password"

close_window "$main_window"
wait_for_viewer_exit "its window was closed"
[[ ! -e $demo_home ]] || fail "the demo left its home directory $demo_home behind"
log "passed"
