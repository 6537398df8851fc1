#!/usr/bin/env bash
# The real window on an OPVault: the built viewer on a private Xvfb display, in a temporary home
# whose Dropbox folder holds, at its top, an OPVault written by make-vault. Driven with xdotool as
# a user would: the vault is found and picked, "Show Hint" (Alt+S) is pressed, the master password
# unlocks it, a login found with Ctrl+F has its password copied (Ctrl+C, read back with xclip), an
# item's attachment is saved through the Save Attachment dialog (Alt+S, a path typed, Return) into
# a file with the attachment's bytes and mode 0600, and Ctrl+L locks (the copy gone); then the
# window closes and the viewer ends.
#
#   opvault-window-check.sh VORREL MAKE_VAULT DESCRIPTION.json PASSWORD ITEM ATTACHMENT
#
# ITEM is the title of an item with the attachment named ATTACHMENT (its bytes are read from the
# description).
# Every wait is bounded (VORREL_GUI_STEP_TIMEOUT seconds, default 30). Set VORREL_GUI_SCREENSHOTS
# to a folder to keep a PNG of the window after each step (needs xwd).
set -euo pipefail

vorrel=$1
make_vault=$2
description=$3
password=$4
attached_item=$5
attachment=$6
step_timeout=${VORREL_GUI_STEP_TIMEOUT:-30}

here=$(cd "$(dirname "$0")" && pwd)
session_name=opvault-window-check
# shellcheck source-path=SCRIPTDIR source=x11-session.sh
source "$here/x11-session.sh"
session_begin vorrel-opvault-gui

main_window=

screenshot() {
    [[ -n ${VORREL_GUI_SCREENSHOTS:-} ]] || return 0
    command -v xwd >/dev/null || { log "no xwd: no screenshot"; return 0; }
    mkdir -p "$VORREL_GUI_SCREENSHOTS"
    save_png "$VORREL_GUI_SCREENSHOTS/opvault-$1.png" -root || fail "could not take screenshot $1"
}

expect_output() {
    wait_until "the line '$1' (x${2:-1})" output_has "$1" "${2:-1}"
}

clipboard_is() {
    [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$1" ]]
}

clipboard_empty() {
    [[ -z "$(xclip -o -selection clipboard 2>/dev/null)" ]]
}

saved_file_is_complete() {
    [[ -f $saved ]] && cmp -s "$saved" "$expected"
}

# Ctrl+F, the title, Down: the search shows the one item and Down selects it.
find_item() {
    focus_window "$main_window"
    xdotool key --clearmodifiers ctrl+f
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --clearmodifiers --delay 30 -- "$1"
    xdotool key --clearmodifiers Down
    sleep 0.5
}

main() {
    for tool in Xvfb xdotool xclip python3; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
    done
    # shellcheck disable=SC2119 # no Xvfb options
    start_display
    local folder=$home/Dropbox/Demo.opvault
    mkdir -p "$home/Dropbox"
    "$make_vault" --format opvault "$description" "$folder" >/dev/null ||
        fail "make-vault could not write the OPVault"
    start_viewer "$vorrel" LC_ALL=C.UTF-8 LANGUAGE= \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-suppressions.txt"

    local dialog
    dialog=$(window_named '^Choose a Vault') || true
    [[ -n $dialog ]] || fail "the selection scene did not appear"
    focus_window "$dialog"
    screenshot 1-selection
    xdotool key --clearmodifiers Return
    wait_until "the selection scene to close" no_window_named '^Choose a Vault'
    wait_until "the vault to be remembered" grep -qF "vaultPath=$folder" \
        "$home/.config/Vorrel/Vorrel.conf"
    log "the OPVault at the top of the Dropbox folder was found and picked"

    main_window=$(window_named '^Demo .+ Vorrel$') || true
    [[ -n $main_window ]] || fail "the main window did not appear"
    focus_window "$main_window"
    xdotool key --clearmodifiers alt+s
    sleep 0.5
    screenshot 2-hint
    # The field has the focus again once the hint is shown.
    xdotool type --clearmodifiers --delay 5 -- "$password"
    xdotool key --clearmodifiers Return
    expect_output 'segue with identifier Optional("outlineEmbed") triggered'
    expect_output 'segue with identifier Optional("detailEmbed") triggered'
    log "unlocked"

    local login_title login_secret
    { IFS= read -r login_title; IFS= read -r login_secret; } \
        < <(python3 "$here/pick-item.py" login "$description") ||
        fail "the description has no login the outline can reach by title"
    find_item "$login_title"
    xdotool key --clearmodifiers ctrl+c
    wait_until "Ctrl+C to copy the password of '$login_title'" clipboard_is "$login_secret"
    screenshot 3-login
    log "Ctrl+C copied the password of '$login_title'"

    find_item "$attached_item"
    saved=$home/saved-attachment
    expected=$work/expected-attachment
    python3 - "$description" "$attached_item" "$attachment" "$expected" <<'PYTHON' ||
import json, sys
description, title, name, output = sys.argv[1:5]
for item in json.load(open(description, encoding="utf-8"))["items"]:
    for attached in item.get("attachments", []) if item.get("title") == title else []:
        if attached.get("name") == name:
            open(output, "wb").write(attached.get("contents", "").encode("utf-8"))
            sys.exit(0)
sys.exit(1)
PYTHON
        fail "the description has no attachment '$attachment' of '$attached_item'"
    local before
    before=$(xdotool search --onlyvisible --name '^Save Attachment' 2>/dev/null || true)
    [[ -z $before ]] || fail "a save dialog is open already"
    xdotool key --clearmodifiers alt+s
    local save
    save=$(window_named '^Save Attachment') || true
    [[ -n $save ]] || fail "Alt+S did not open the Save Attachment dialog"
    focus_window "$save"
    screenshot 4-save-dialog
    xdotool key --clearmodifiers ctrl+a
    xdotool type --clearmodifiers --delay 5 -- "$saved"
    xdotool key --clearmodifiers Return
    wait_until "the attachment to be saved" saved_file_is_complete
    [[ $(stat -c %a "$saved") == 600 ]] || fail "the saved attachment is not mode 0600"
    log "'$attachment' of '$attached_item' saved, readable by its owner alone"

    focus_window "$main_window"
    xdotool key --clearmodifiers ctrl+l
    wait_until "the lock to clear the copy" clipboard_empty
    screenshot 5-locked
    log "Ctrl+L locked"

    close_window "$main_window"
    wait_for_viewer_exit "its window was closed"
    log "passed"
}

main
