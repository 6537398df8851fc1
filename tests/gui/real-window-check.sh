#!/usr/bin/env bash
# The real-window check: runs the built viewer on a private Xvfb display in a temporary home that
# holds a vault written by make-vault, drives it with xdotool as a user would (pick the vault,
# type the master password, Return), confirms from its standard output that the vault unlocked
# and the browser was embedded, selects a login with the keyboard and copies its password (Ctrl+C,
# then the copy-password button), reading the clipboard back with xclip, then closes the window
# and confirms that the process ended.
#
#   real-window-check.sh VORREL MAKE_VAULT DESCRIPTION.json PASSWORD
#
# Every wait is bounded (VORREL_GUI_STEP_TIMEOUT seconds, default 30); everything started here is
# stopped on exit. Set VORREL_GUI_SCREENSHOTS to a folder to keep a PNG of the screen after each
# step (needs xwd). Steps are small functions: add new ones to `main` at the bottom; the display,
# window and viewer helpers they use are in x11-session.sh beside this file.
set -euo pipefail

vorrel=$1
make_vault=$2
description=$3
password=$4
step_timeout=${VORREL_GUI_STEP_TIMEOUT:-30}

here=$(cd "$(dirname "$0")" && pwd)
session_name=real-window-check
# shellcheck source-path=SCRIPTDIR source=x11-session.sh
source "$here/x11-session.sh"
session_begin vorrel-gui

require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
    done
}

expect_output() {
    wait_until "the line '$1' (x${2:-1})" output_has "$1" "${2:-1}"
    log "saw '$1'"
}

screenshot() {
    [[ -n ${VORREL_GUI_SCREENSHOTS:-} ]] || return 0
    command -v xwd >/dev/null || { log "no xwd: no screenshot"; return 0; }
    mkdir -p "$VORREL_GUI_SCREENSHOTS"
    save_png "$VORREL_GUI_SCREENSHOTS/$1.png" -root || fail "could not take screenshot $1"
    log "screenshot $1"
}

# --- steps ---------------------------------------------------------------------------------------

main_window=

step_pick_vault() {
    local dialog
    dialog=$(window_named '^Choose a Vault') || true
    [[ -n $dialog ]] || fail "the selection scene did not appear"
    expect_output 'segue with identifier Optional("vaultSelect") triggered'
    focus_window "$dialog"
    screenshot 1-selection
    # The vault's row is current; Return selects it and confirms.
    xdotool key --clearmodifiers Return
    wait_until "the selection scene to close" no_window_named '^Choose a Vault'
    wait_until "the settings to be written" test -s "$home/.config/Vorrel/Vorrel.conf"
    grep -q '^vaultHost=2$' "$home/.config/Vorrel/Vorrel.conf" || fail "vaultHost was not written"
    log "vault picked"
}

step_unlock() {
    main_window=$(window_named '^Vorrel$') || true
    [[ -n $main_window ]] || fail "the main window did not appear"
    focus_window "$main_window"
    screenshot 2-unlock
    xdotool type --clearmodifiers --delay 5 -- "$password"
    xdotool key --clearmodifiers Return
    # One decryption unwraps the key, one validates it.
    expect_output 'encrypted length: ' 2
    expect_output 'segue with identifier Optional("vaultEmbed") triggered'
    expect_output 'segue with identifier Optional("outlineEmbed") triggered'
    screenshot 3-browser
}

step_close() {
    close_window "$main_window"
    local deadline=$((SECONDS + step_timeout))
    while kill -0 "$app_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the viewer still runs after its window was closed"
        sleep 0.1
    done
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    ((status == 0)) || fail "the viewer ended with status $status"
    log "window closed, viewer ended"
}

# A login of the description that the outline's type-ahead reaches by its whole title (ASCII,
# no other row starts with it), and the password the login pane shows for it: the last field
# named "password", else the last one designated "password". Prints the title, then the password.
pick_login() {
    python3 - "$description" <<'PYTHON'
import json, sys
items = json.load(open(sys.argv[1], encoding="utf-8")).get("items", [])
rows = [item.get("title", "") for item in items] + [item.get("type", "webforms.WebForm") for item in items]
for item in items:
    title = item.get("title", "")
    if item.get("type", "webforms.WebForm") != "webforms.WebForm" or not title.isascii() or not title:
        continue
    if sum(1 for row in rows if row.startswith(title)) != 1:
        continue
    fields = [f for f in item.get("payload", {}).get("fields", []) if isinstance(f.get("value"), str)]
    named = [f["value"] for f in fields if f.get("name") == "password"]
    designated = [f["value"] for f in fields if f.get("designation") == "password"]
    secret = (named or designated or [""])[-1]
    if secret and "\n" not in secret:
        print(title)
        print(secret)
        sys.exit(0)
sys.exit(1)
PYTHON
}

login_title=
login_secret=

clipboard_is_secret() {
    [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$login_secret" ]]
}

# Ctrl+C copies the shown login's password while the outline has the keyboard focus.
press_copy_shortcut() {
    xdotool key --clearmodifiers ctrl+c
    sleep 0.2
    clipboard_is_secret
}

# The copy-password button, reached with Tab from the outline and pressed with Space.
press_copy_button() {
    printf 'not the password' | xclip -i -selection clipboard
    clipboard_is_secret && fail "the clipboard could not be reset"
    # Outline, username field, its copy button, password field, then the password's copy button.
    xdotool key --clearmodifiers Tab Tab Tab Tab space
    wait_until "the copy-password button to copy the password" clipboard_is_secret
}

step_copy_password() {
    local picked
    picked=$(pick_login) || fail "the description has no login the outline can reach by title"
    { IFS= read -r login_title; IFS= read -r login_secret; } <<<"$picked"
    focus_window "$main_window"
    # Type-ahead in the focused outline selects the login's row.
    xdotool type --clearmodifiers --delay 30 -- "$login_title"
    wait_until "Ctrl+C to copy the password of '$login_title'" press_copy_shortcut
    local targets
    targets=$(xclip -o -selection clipboard -t TARGETS 2>/dev/null || true)
    grep -qx 'x-kde-passwordManagerHint' <<<"$targets" ||
        fail "the copy lacks the x-kde-passwordManagerHint target"
    [[ "$(xclip -o -selection clipboard -t x-kde-passwordManagerHint 2>/dev/null)" == secret ]] ||
        fail "the password-manager hint is not 'secret'"
    screenshot 4-copied
    log "Ctrl+C copied the password of '$login_title' (with the clipboard hint)"
    press_copy_button
    log "the copy-password button copied it too"
}

main() {
    require Xvfb xdotool xclip python3
    # shellcheck disable=SC2119 # no Xvfb options
    start_display
    make_home "$make_vault" "$description"
    # In the sanitizer build, leaks of the libraries below Qt are not the viewer's. The window
    # names waited for are the English ones, whatever language the caller uses.
    start_viewer "$vorrel" LC_ALL=C.UTF-8 LANGUAGE= \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-suppressions.txt"
    step_pick_vault
    step_unlock
    step_copy_password
    step_close
    log "passed"
}

main
