#!/usr/bin/env bash
# The Wayland real-window check: runs the built viewer natively on Wayland (QT_QPA_PLATFORM=wayland)
# inside a headless sway compositor, in a temporary home whose settings already remember a vault
# written by make-vault. It types the master password with wtype, confirms from the viewer's
# standard output that the vault unlocked, selects a login by typing its title, copies its
# password with Ctrl+C and with the copy-password button, reads the clipboard back with wl-paste
# and checks that the copy carries the secret hint, then asks the window to close the way the
# compositor does and confirms that the process ended.
#
#   wayland-window-check.sh VORREL MAKE_VAULT DESCRIPTION.json PASSWORD
#
# Exits 77 (skipped) only when the compositor cannot start here; a missing tool or any step that
# goes wrong is a failure. Every wait is bounded (VORREL_GUI_STEP_TIMEOUT seconds, default 30);
# everything started here is stopped on exit. The helpers that do not depend on X (log, fail,
# wait_until, make_home, output_has, wait_for_viewer_exit) come from x11-session.sh beside this
# file.
set -euo pipefail

vorrel=$1
make_vault=$2
description=$3
password=$4
step_timeout=${VORREL_GUI_STEP_TIMEOUT:-30}
skipped=77
app_id=io.github.vorrel.Vorrel

here=$(cd "$(dirname "$0")" && pwd)
session_name=wayland-window-check
# shellcheck source-path=SCRIPTDIR source=x11-session.sh
source "$here/x11-session.sh"
session_begin vorrel-wayland

# sway refuses to run as root, so as root it runs as the unprivileged user below, in a runtime
# folder of its own that it owns (the work folder is private to us). Clients reach it through
# the absolute path of its socket in WAYLAND_DISPLAY and keep their own runtime folder.
compositor_uid=65534
compositor_dir=
sway_pid=
keyboard_pid=

wayland_cleanup() {
    session_cleanup
    if [[ -n $keyboard_pid ]] && kill -0 "$keyboard_pid" 2>/dev/null; then
        kill "$keyboard_pid" 2>/dev/null || true
        wait "$keyboard_pid" 2>/dev/null || true
    fi
    if [[ -n $sway_pid ]] && kill -0 "$sway_pid" 2>/dev/null; then
        kill "$sway_pid" 2>/dev/null || true
        wait "$sway_pid" 2>/dev/null || true
    fi
    [[ -z $compositor_dir ]] || rm -rf "$compositor_dir"
}
trap wayland_cleanup EXIT

require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
    done
}

skip() {
    log "SKIPPED: $*"
    if [[ -s $work/sway.log ]]; then
        log "sway's log:"
        tail -n 20 "$work/sway.log" | sed 's/^/  | /' >&2
    fi
    exit "$skipped"
}

expect_output() {
    wait_until "the line '$1' (x${2:-1})" output_has "$1" "${2:-1}"
    log "saw '$1'"
}

# --- the compositor --------------------------------------------------------------------------------

compositor_socket() {
    local socket
    for socket in "$compositor_dir"/wayland-*; do
        [[ -S $socket ]] && { printf '%s\n' "$socket"; return 0; }
    done
    return 1
}

# sway's IPC socket, named after its user and process id.
ipc_socket() {
    local socket
    for socket in "$compositor_dir"/sway-ipc.*.sock; do
        [[ -S $socket ]] && { printf '%s\n' "$socket"; return 0; }
    done
    return 1
}

start_compositor() {
    compositor_dir=$(mktemp -d "${TMPDIR:-/tmp}/vorrel-sway-XXXXXX")
    chmod 0700 "$compositor_dir"
    # One output, no Xwayland (nothing here may fall back to X) and no bar.
    cat >"$compositor_dir/config" <<'CONFIG'
xwayland disable
output HEADLESS-1 resolution 1280x800
default_border none
CONFIG
    local launcher=()
    if ((EUID == 0)); then
        chown -R "$compositor_uid:$compositor_uid" "$compositor_dir"
        launcher=(setpriv "--reuid=$compositor_uid" "--regid=$compositor_uid" --clear-groups)
    fi
    env -i PATH="$PATH" HOME="$compositor_dir" XDG_RUNTIME_DIR="$compositor_dir" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${launcher[@]}" sway --config "$compositor_dir/config" >"$work/sway.log" 2>&1 &
    sway_pid=$!

    local deadline=$((SECONDS + step_timeout))
    until compositor_socket >/dev/null && ipc_socket >/dev/null; do
        kill -0 "$sway_pid" 2>/dev/null || { sway_pid=; skip "sway could not start"; }
        ((SECONDS < deadline)) || skip "sway opened no socket within ${step_timeout}s"
        sleep 0.1
    done
    mkdir -m 0700 "$work/runtime"
    XDG_RUNTIME_DIR=$work/runtime
    WAYLAND_DISPLAY=$(compositor_socket)
    SWAYSOCK=$(ipc_socket)
    export XDG_RUNTIME_DIR WAYLAND_DISPLAY SWAYSOCK
    unset DISPLAY WAYLAND_SOCKET
    log "compositor at $WAYLAND_DISPLAY"
    hold_keyboard
}

seat_has_keyboard() {
    swaymsg -t get_seats -r 2>/dev/null | python3 -c '
import json, sys
sys.exit(0 if any(seat.get("capabilities", 0) & 2 for seat in json.load(sys.stdin)) else 1)
'
}

# The seat has a keyboard only while a virtual one exists, and each wtype run brings its own and
# takes it away again; a client that has to bind the new keyboard first can miss the first keys
# when it is slow (the sanitizer build on a busy machine). One wtype that only waits keeps a
# keyboard on the seat from before the viewer starts to the end, so the viewer binds it once.
hold_keyboard() {
    wtype -s 86400000 >/dev/null 2>&1 &
    keyboard_pid=$!
    wait_until "the seat to have a keyboard" seat_has_keyboard
}

# True once the compositor's focused window is the viewer's main window, titled "Vorrel" or the
# vault's name and " – Vorrel" (the product's name once).
viewer_has_focus() {
    swaymsg -t get_tree -r 2>/dev/null | python3 -c '
import json, sys
def focused(node):
    if node.get("focused"):
        return node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = focused(child)
        if found:
            return found
    return None
node = focused(json.load(sys.stdin)) or {}
name = node.get("name") or ""
sys.exit(0 if node.get("app_id") == sys.argv[1] and (name == "Vorrel" or (name.endswith(" – Vorrel") and name.count("Vorrel") == 1)) else 1)
' "$app_id"
}

viewer_has_window() {
    swaymsg -t get_tree -r 2>/dev/null | grep -qF "\"app_id\": \"$app_id\""
}

# Keys from a wtype run of their own; its first pause lets the compositor take in the run's
# keyboard before the keys arrive.
keys() {
    wtype -s 300 "$@"
}

# --- the viewer --------------------------------------------------------------------------------------

# The settings remember the vault, so the viewer opens it and asks for the password at once.
remember_vault() {
    local folder=$home/Dropbox/Apps/1Password/1Password.agilekeychain
    mkdir -p "$home/.config/Vorrel"
    printf '[General]\nvaultHost=2\nvaultPath=%s\n' "$folder" >"$home/.config/Vorrel/Vorrel.conf"
}

start_wayland_viewer() {
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=wayland "$@" \
        "$vorrel" >"$viewer_stdout" 2>"$viewer_stderr" &
    app_pid=$!
    log "viewer started (pid $app_pid)"
}

# --- steps -------------------------------------------------------------------------------------------

# Runs "$@" until it succeeds, at most $1 seconds; fails quietly (status 1) after that.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

# The field takes the keys once the scene has appeared, which a slow viewer reaches only after
# its window is focused: keys sent before are lost, so the password is typed again (over what
# the field holds, Ctrl+A) until the vault unlocks.
type_password() {
    keys -M ctrl -k a -m ctrl
    # The password from standard input: no '-' in it can be taken for an option.
    printf '%s' "$password" | keys -d 5 - -k Return
    within 10 output_has 'segue with identifier Optional("vaultEmbed") triggered'
}

step_unlock() {
    expect_output 'segue with identifier Optional("authEmbed") triggered'
    wait_until "the main window to be mapped and focused" viewer_has_focus
    wait_until "the vault to unlock" type_password
    # One decryption unwraps the key, one validates it.
    expect_output 'encrypted length: ' 2
    expect_output 'segue with identifier Optional("outlineEmbed") triggered'
}

# The login to drive: its title, password and username, one a line (tests/gui/pick-item.py).
pick_login() {
    python3 "$here/pick-item.py" login "$description"
}

login_title=
login_secret=

clipboard_is_secret() {
    [[ "$(timeout 5 wl-paste --no-newline 2>/dev/null)" == "$login_secret" ]]
}

press_copy_shortcut() {
    keys -M ctrl -k c -m ctrl
    sleep 0.2
    clipboard_is_secret
}

# The copy-password button: outline, username field, its copy button, password field, then the
# password's copy button, pressed with Space.
press_copy_button() {
    printf 'not the password' | wl-copy >/dev/null 2>&1
    clipboard_is_secret && fail "the clipboard could not be reset"
    keys -k Tab -k Tab -k Tab -k Tab -k space
    wait_until "the copy-password button to copy the password" clipboard_is_secret
}

# Type-ahead in the outline selects the login. Until the login is shown, Ctrl+C is the outline's
# own copy of the row's text, so it is pressed until the password arrives; the title is typed
# again when the keys were lost (before the outline had the focus) or came too slowly for one
# search.
select_login_and_copy() {
    printf '%s' "$login_title" | keys -d 30 -
    within 5 press_copy_shortcut
}

step_copy_password() {
    local picked
    picked=$(pick_login) || fail "the description has no login the outline can reach by title"
    { IFS= read -r login_title; IFS= read -r login_secret; } <<<"$picked"
    wait_until "Ctrl+C to copy the password of '$login_title'" select_login_and_copy
    local types
    types=$(timeout 5 wl-paste --list-types 2>/dev/null || true)
    grep -qx 'x-kde-passwordManagerHint' <<<"$types" ||
        fail "the copy does not offer x-kde-passwordManagerHint (offered: ${types//$'\n'/ })"
    [[ "$(timeout 5 wl-paste --no-newline --type x-kde-passwordManagerHint 2>/dev/null)" == secret ]] ||
        fail "the password-manager hint is not 'secret'"
    log "Ctrl+C copied the password of '$login_title' (with the clipboard hint)"
    press_copy_button
    log "the copy-password button copied it too"
}

step_close() {
    swaymsg "[app_id=\"$app_id\"] kill" >/dev/null || fail "the compositor could not close the window"
    wait_for_viewer_exit "its window was closed"
    viewer_has_window && fail "the viewer's window is still mapped"
    log "window closed, viewer ended"
}

main() {
    require sway swaymsg wtype wl-paste wl-copy python3 setpriv
    start_compositor
    make_home "$make_vault" "$description"
    remember_vault
    # In the sanitizer build, leaks of the libraries below Qt and of Qt's Wayland platform are not
    # the viewer's; whole stacks let the suppressions find them. The window name waited for is the
    # English one, whatever language the caller uses.
    local suppressions=$work/lsan-suppressions.txt
    cat "$here/lsan-suppressions.txt" "$here/lsan-wayland-suppressions.txt" >"$suppressions"
    start_wayland_viewer LC_ALL=C.UTF-8 LANGUAGE= \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions"
    step_unlock
    step_copy_password
    step_close
    log "passed"
}

main
