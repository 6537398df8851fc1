#!/usr/bin/env bash
# The real-window check: runs the built viewer on a private Xvfb display in a temporary home that
# holds a vault written by make-vault, drives it with xdotool as a user would (pick the vault,
# type the master password, Return), confirms from its standard output that the vault unlocked
# and the browser was embedded, that the process writes no core file, finds a login with Ctrl+F
# and copies its password (Ctrl+C, then the copy-password button), reading the clipboard back with
# xclip, sees the copy cleared after the delay (and another program's copy left alone), reveals
# the password and copies the popover's selection (with the hint, and nothing left in the primary
# selection), checks Ctrl+Insert and the primary selection of the fields, locks with Ctrl+L and
# unlocks again, then finds a credit card and copies its number with its Copy button, then closes
# the window and confirms that the process ended. A second start names a copy of the vault in
# another folder on the command line: the window opens on it at once, names it, remembers it as a
# local folder and unlocks it; then F10 and Alt+F open the File menu and its Q quits. A third
# opens a vault holding a note of many pages: Ctrl+L locks while it fills in, the unlock selects
# it again, and its text is reached with Tab and copied whole, with the hint.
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
    wait_until "the settings to be written" grep -q '^vaultPath=' "$home/.config/Vorrel/Vorrel.conf"
    grep -q '^vaultHost=2$' "$home/.config/Vorrel/Vorrel.conf" || fail "vaultHost was not written"
    log "vault picked"
}

step_unlock() {
    # "NAME – Vorrel": the title names the vault, then the product, once.
    main_window=$(window_named "^${1:-Dropbox} .+ Vorrel\$") || true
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

# The running viewer writes no core file (its limit is 0, and cannot be raised again) and is not
# dumpable, so that its /proc entries belong to root; a check run as root cannot see that
# difference and checks the limit alone.
step_hardening() {
    local limits
    limits=$(awk '/^Max core file size/ {print $5, $6}' "/proc/$app_pid/limits") ||
        fail "cannot read the viewer's limits"
    [[ $limits == "0 0" ]] || fail "the viewer may write core files (limits: $limits)"
    if ((EUID != 0)); then
        [[ $(stat -c %u "/proc/$app_pid/status") == 0 ]] || fail "the viewer is dumpable"
        log "no core files, not dumpable"
    else
        log "no core files"
    fi
}

step_close() {
    close_window "$main_window"
    wait_for_viewer_exit "its window was closed"
    log "window closed, viewer ended"
}

# The login to drive: its title, password and username, one a line (tests/gui/pick-item.py).
pick_login() {
    python3 "$here/pick-item.py" login "$description"
}

login_title=
login_secret=
login_user=
clear_seconds=3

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
    { IFS= read -r login_title; IFS= read -r login_secret; IFS= read -r login_user; } <<<"$picked"
    focus_window "$main_window"
    # Ctrl+F, the title, then Down: the search shows the one login and Down selects it.
    xdotool key --clearmodifiers ctrl+f
    xdotool type --clearmodifiers --delay 30 -- "$login_title"
    xdotool key --clearmodifiers Down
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

# The visible windows of the viewer, one id a line.
viewer_windows() {
    xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort || true
}

popover=

# True once a window that was not there before ($1: the ids before) is shown; sets `popover`.
new_window_shown() {
    popover=$(comm -13 <(printf '%s\n' "$1") <(viewer_windows) | head -n 1)
    [[ -n $popover ]]
}

popover_closed() {
    ! viewer_windows | grep -qx "$popover"
}

clipboard_has_hint() {
    xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx 'x-kde-passwordManagerHint' &&
        [[ "$(xclip -o -selection clipboard -t x-kde-passwordManagerHint 2>/dev/null)" == secret ]]
}

# What the popover's mouse selection left in the primary selection: nothing of the secret.
primary_is_clean() {
    local primary
    primary=$(xclip -o -selection primary 2>/dev/null || true)
    [[ -z $primary || $primary == 'not the password' ]]
}

# Reveal (Tab from the copy-password button, Space) opens the popover with the text focused; a
# mouse drag selects part of it and Ctrl+C copies that part, Ctrl+A and Ctrl+C all of it, each
# with the hint; the primary selection never receives any of it; Escape closes the popover.
step_reveal_password() {
    local before
    before=$(viewer_windows)
    printf 'not the password' | xclip -i -selection primary
    xdotool key --clearmodifiers Tab space
    wait_until "the reveal popover to open" new_window_shown "$before"
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$popover" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    log "popover $WIDTH x $HEIGHT at $X,$Y"
    screenshot 5-revealed
    # A drag across the middle of the text, inside the popover's margins.
    local row=$((Y + HEIGHT / 2))
    xdotool mousemove --sync $((X + 16)) "$row" mousedown 1
    xdotool mousemove --sync $((X + WIDTH / 2)) "$row"
    xdotool mousemove --sync $((X + WIDTH - 16)) "$row"
    xdotool mouseup 1
    sleep 0.3
    popover_closed && fail "the popover closed when its text was selected"
    primary_is_clean || fail "the revealed password went to the primary selection"
    printf 'not the password' | xclip -i -selection clipboard
    xdotool key --clearmodifiers ctrl+c
    local copied
    copied_part() {
        copied=$(xclip -o -selection clipboard 2>/dev/null || true)
        [[ -n $copied && $copied != 'not the password' ]]
    }
    wait_until "Ctrl+C to copy the mouse selection" copied_part
    [[ $login_secret == *"$copied"* ]] || fail "the selection copy is not part of the password"
    clipboard_has_hint || fail "the selection copy lacks the password-manager hint"
    log "the mouse selection copied ${#copied} of ${#login_secret} characters, with the hint"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    wait_until "Ctrl+A, Ctrl+C to copy the whole password" clipboard_is_secret
    clipboard_has_hint || fail "the whole copy lacks the password-manager hint"
    primary_is_clean || fail "the revealed password went to the primary selection"
    log "the popover's selection copied the password with the hint; primary selection untouched"
    xdotool key --clearmodifiers Escape
    wait_until "Escape to close the popover" popover_closed
    log "Escape closed the popover"
    # The reveal button has the focus again; the field copies start from the password's copy
    # button before it.
    xdotool key --clearmodifiers shift+Tab
}

# The credit card to drive: its title and its number as its Copy gives it.
pick_card() {
    python3 "$here/pick-item.py" card "$description"
}

card_number=

clipboard_is_card_number() {
    [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$card_number" ]]
}

# Tab on to the next control and press it with Space, until a Copy button has put the card's
# number on the clipboard (the cardholder's Copy comes first and copies the name).
press_next_until_card_number() {
    xdotool key --clearmodifiers Tab space
    sleep 0.2
    clipboard_is_card_number
}

step_copy_card_number() {
    local picked card_title
    picked=$(pick_card) || fail "the description has no card the outline can reach by title"
    { IFS= read -r card_title; IFS= read -r card_number; } <<<"$picked"
    focus_window "$main_window"
    printf 'not the number' | xclip -i -selection clipboard
    # Ctrl+F, the title, then Down: the search shows the one card and Down selects it.
    xdotool key --clearmodifiers ctrl+f
    xdotool type --clearmodifiers --delay 30 -- "$card_title"
    sleep 0.5
    xdotool key --clearmodifiers Down
    sleep 0.5
    local presses=0
    until press_next_until_card_number; do
        ((++presses < 12)) || fail "no Copy button within 12 Tabs of '$card_title' copied its number"
    done
    [[ "$(xclip -o -selection clipboard -t x-kde-passwordManagerHint 2>/dev/null)" == secret ]] ||
        fail "the card number's copy lacks the password-manager hint"
    screenshot 6-card-copied
    log "the Copy button of '$card_title' copied its number without spaces (with the clipboard hint)"
}

clipboard_is_user() {
    [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$login_user" ]]
}

clipboard_empty() {
    [[ -z "$(xclip -o -selection clipboard 2>/dev/null)" ]]
}

# The hint's value on the selection $1 ("clipboard" or "primary"); empty without one.
hint_of() {
    xclip -o -selection "$1" -t x-kde-passwordManagerHint 2>/dev/null || true
}

# The copy made last (by the button) is cleared after the delay of the settings; a copy that
# something else replaced is left alone.
step_clipboard_clears() {
    wait_until "the copy to be cleared after ${clear_seconds} s" clipboard_empty
    log "the copy was cleared after the delay"
    focus_window "$main_window"
    # The focus is on the password's copy button: Space copies again.
    xdotool key --clearmodifiers space
    wait_until "the copy-password button to copy the password" clipboard_is_secret
    printf 'someone else' | xclip -i -selection clipboard
    sleep $((clear_seconds + 2))
    [[ "$(xclip -o -selection clipboard 2>/dev/null)" == 'someone else' ]] ||
        fail "the viewer cleared what another program put on the clipboard"
    log "what replaced the copy stayed"
}

# Ctrl+Insert and selecting text in the login's fields: the clipboard and PRIMARY either do not
# hold the field's text or hold it with the hint; the masked password never reaches either.
step_field_copies() {
    printf 'untouched' | xclip -i -selection clipboard
    printf 'untouched' | xclip -i -selection primary
    focus_window "$main_window"
    # From the password's copy button back to the password field; select it all and copy.
    xdotool key --clearmodifiers shift+Tab
    xdotool key --clearmodifiers ctrl+a shift+Home ctrl+Insert
    sleep 0.5
    [[ "$(xclip -o -selection clipboard 2>/dev/null)" != "$login_secret" ]] ||
        fail "Ctrl+Insert in the password field copied the password"
    [[ "$(xclip -o -selection primary 2>/dev/null)" != "$login_secret" ]] ||
        fail "selecting in the password field put the password on PRIMARY"
    log "the password field gave neither the clipboard nor PRIMARY its text"
    # Back to the username field (over its copy button); select it all and copy.
    xdotool key --clearmodifiers shift+Tab shift+Tab
    xdotool key --clearmodifiers End shift+Home
    sleep 0.5
    local selection name
    for name in primary clipboard; do
        if [[ $name == clipboard ]]; then
            xdotool key --clearmodifiers ctrl+Insert
            sleep 0.5
        fi
        selection=$(xclip -o -selection "$name" 2>/dev/null || true)
        if [[ $selection == "$login_user" ]]; then
            [[ "$(hint_of "$name")" == secret ]] ||
                fail "the username reached $name without the password-manager hint"
            log "the username on $name carries the hint"
        else
            log "$name does not hold the username"
        fi
    done
    [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$login_user" ]] ||
        fail "Ctrl+Insert in the username field copied nothing"
}

# Ctrl+L: back to the unlock scene with an empty field, the clipboard's copy gone; the password
# unlocks again.
step_lock() {
    focus_window "$main_window"
    xdotool key --clearmodifiers ctrl+b
    wait_until "Ctrl+B to copy the username" clipboard_is_user
    xdotool key --clearmodifiers ctrl+l
    wait_until "the lock to clear the copy" clipboard_empty
    screenshot 5-locked
    # The unlock field has the focus and is empty: typing the password and Return unlock again.
    local embeds
    embeds=$(grep -cF 'segue with identifier Optional("vaultEmbed") triggered' "$viewer_stdout")
    xdotool type --clearmodifiers --delay 5 -- "$password"
    xdotool key --clearmodifiers Return
    expect_output 'segue with identifier Optional("vaultEmbed") triggered' $((embeds + 1))
    log "Ctrl+L locked, the password unlocked again"
}

# The same vault in a folder outside Dropbox, named on the command line.
step_command_line() {
    local folder=$home/Vaults/Family.agilekeychain
    mkdir -p "$home/Vaults"
    cp -r "$home/Dropbox/Apps/1Password/1Password.agilekeychain" "$folder"
    : >"$viewer_stdout"
    start_viewer "$vorrel" "$folder" LC_ALL=C.UTF-8 LANGUAGE= \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-suppressions.txt"
    step_unlock Family
    no_window_named '^Choose a Vault' || fail "the selection scene appeared despite the command line"
    grep -q '^vaultHost=3$' "$home/.config/Vorrel/Vorrel.conf" ||
        fail "the vault named on the command line was not remembered as a local folder"
    grep -qF "vaultPath=$folder" "$home/.config/Vorrel/Vorrel.conf" ||
        fail "the vault named on the command line was not remembered"
    log "the command line opened $folder"
    step_quit_through_menu
}

# A note of many pages, in a vault of its own named on the command line beside a login: Ctrl+L,
# pressed as soon as the note is decrypted, locks while the note is still filling in (the window
# answers: the lock clears the login's username copied before); the unlock selects the note
# again; Tab reaches its text, and Ctrl+A, Ctrl+C copy all of it exactly, with the hint. Ctrl+Q
# quits.
step_long_note() {
    local folder=$home/Vaults/Notes.agilekeychain note=$work/long-note.txt
    python3 - "$work/notes.json" "$note" "$password" <<'PYTHON' || fail "cannot describe the note vault"
import json, sys
text = "".join(f"line {n} of a note of many pages\n" for n in range(250000))
open(sys.argv[2], "w").write(text)
json.dump({"password": sys.argv[3], "iterations": 1000, "seed": 11, "items": [
    {"title": "Mail", "payload": {"fields": [
        {"name": "username", "value": "long.note.reader", "designation": "username"}]}},
    {"type": "securenotes.SecureNote", "title": "Long note", "payload": {"notesPlain": text}},
]}, open(sys.argv[1], "w"))
PYTHON
    "$make_vault" "$work/notes.json" "$folder" >/dev/null || fail "make-vault could not write $folder"
    : >"$viewer_stdout"
    start_viewer "$vorrel" "$folder" LC_ALL=C.UTF-8 LANGUAGE= \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-suppressions.txt"
    step_unlock Notes
    # Ctrl+F, a title and Down select that item alone.
    xdotool key --clearmodifiers ctrl+f
    xdotool type --clearmodifiers --delay 30 -- "Mail"
    xdotool key --clearmodifiers Down
    expect_output 'encrypted length: ' 3
    xdotool key --clearmodifiers ctrl+b
    wait_until "Ctrl+B to copy the username" \
        test "$(xclip -o -selection clipboard 2>/dev/null)" == long.note.reader
    xdotool key --clearmodifiers ctrl+f ctrl+a
    xdotool type --clearmodifiers --delay 30 -- "Long note"
    xdotool key --clearmodifiers Down
    expect_output 'encrypted length: ' 4
    local started=$SECONDS
    xdotool key --clearmodifiers ctrl+l
    wait_until "the lock to clear the copy" clipboard_empty
    log "Ctrl+L locked within $((SECONDS - started)) s of the note's decryption"
    xdotool type --clearmodifiers --delay 5 -- "$password"
    xdotool key --clearmodifiers Return
    expect_output 'segue with identifier Optional("vaultEmbed") triggered' 2
    # Two decryptions unlock, one shows the note selected again.
    expect_output 'encrypted length: ' 7
    local tabs=0
    printf 'not the note' | xclip -i -selection clipboard
    until cmp -s <(xclip -o -selection clipboard 2>/dev/null) "$note"; do
        ((++tabs <= 12)) || fail "no Tab within 12 reached the note's text to copy it"
        xdotool key --clearmodifiers Tab ctrl+a ctrl+c
        sleep 0.5
    done
    clipboard_has_hint || fail "the note's copy lacks the password-manager hint"
    screenshot 8-long-note
    log "Tab reached the long note ($tabs), Ctrl+A and Ctrl+C copied it exactly, with the hint"
    xdotool key --clearmodifiers ctrl+q
    wait_for_viewer_exit "Ctrl+Q"
}

# The menus from the keyboard: F10 opens the File menu and Escape closes it; Alt+F opens it again
# and Q, Quit's underlined letter, quits. The viewer ends with status 0.
step_quit_through_menu() {
    local before
    focus_window "$main_window"
    before=$(viewer_windows)
    xdotool key --clearmodifiers F10
    wait_until "F10 to open the File menu" new_window_shown "$before"
    xdotool key --clearmodifiers Escape
    wait_until "Escape to close the menu" popover_closed
    focus_window "$main_window"
    before=$(viewer_windows)
    xdotool key --clearmodifiers alt+f
    wait_until "Alt+F to open the File menu" new_window_shown "$before"
    screenshot 7-file-menu
    xdotool key --clearmodifiers q
    wait_for_viewer_exit "File > Quit"
    log "F10 and Alt+F opened the File menu, Q quit, the viewer ended"
}

main() {
    require Xvfb xdotool xclip python3
    # shellcheck disable=SC2119 # no Xvfb options
    start_display
    make_home "$make_vault" "$description"
    # A short clipboard delay, so that the clearing is seen within the check.
    mkdir -p "$home/.config/Vorrel"
    printf '[General]\nclipboardClearSeconds=%d\n' "$clear_seconds" >"$home/.config/Vorrel/Vorrel.conf"
    # In the sanitizer build, leaks of the libraries below Qt are not the viewer's. The window
    # names waited for are the English ones, whatever language the caller uses.
    start_viewer "$vorrel" LC_ALL=C.UTF-8 LANGUAGE= \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-suppressions.txt"
    step_pick_vault
    step_unlock
    step_hardening
    step_copy_password
    step_clipboard_clears
    step_reveal_password
    step_field_copies
    step_lock
    step_copy_card_number
    step_close
    step_command_line
    step_long_note
    log "passed"
}

main
