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
# step (needs xwd). Steps are small functions: add new ones to `main` at the bottom.
set -euo pipefail

vorrel=$1
make_vault=$2
description=$3
password=$4
step_timeout=${VORREL_GUI_STEP_TIMEOUT:-30}

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vorrel-gui-XXXXXX")
home=$work/home
output=$work/stdout
xvfb_pid=
app_pid=

log() { printf 'real-window-check: %s\n' "$*" >&2; }

fail() {
    log "FAILED: $*"
    if [[ -s $output ]]; then
        log "standard output of the viewer:"
        sed 's/^/  | /' "$output" >&2
    fi
    if [[ -s $work/stderr ]]; then
        log "standard error of the viewer:"
        sed 's/^/  | /' "$work/stderr" >&2
    fi
    exit 1
}

cleanup() {
    if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
    done
}

# Runs "$@" until it succeeds, at most step_timeout seconds.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + step_timeout))
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out waiting for $what"
        if [[ -n $app_pid ]] && ! kill -0 "$app_pid" 2>/dev/null; then
            fail "the viewer ended while waiting for $what"
        fi
        sleep 0.1
    done
}

# Xvfb picks a free display itself and writes its number once it accepts connections.
start_display() {
    local number_file=$work/display
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number_file" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_until "the X server" test -s "$number_file"
    export DISPLAY=":$(head -n 1 "$number_file")"
    log "display $DISPLAY"
}

make_home() {
    local folder=$home/Dropbox/Apps/1Password/1Password.agilekeychain
    mkdir -p "$(dirname "$folder")"
    "$make_vault" "$description" "$folder" >/dev/null || fail "make-vault could not write the vault"
}

start_viewer() {
    # In the sanitizer build, leaks of the libraries below Qt are not the viewer's.
    HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=xcb \
        LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-suppressions.txt \
        "$vorrel" >"$output" 2>"$work/stderr" &
    app_pid=$!
    log "viewer started (pid $app_pid)"
}

# The id of the first visible window whose name matches the regular expression.
window_named() {
    timeout "$step_timeout" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

no_window_named() {
    ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

focus_window() {
    timeout "$step_timeout" xdotool windowfocus --sync "$1" || fail "cannot focus window $1"
}

# True once the viewer's standard output holds at least $2 lines containing the text $1.
output_has() {
    (($(grep -cF -- "$1" "$output" || true) >= ${2:-1}))
}

expect_output() {
    wait_until "the line '$1' (x${2:-1})" output_has "$1" "${2:-1}"
    log "saw '$1'"
}

# Asks the window to close the way a window manager does (WM_DELETE_WINDOW): xdotool's
# windowclose would destroy it instead.
close_window() {
    python3 - "$1" <<'PYTHON' || fail "cannot ask window $1 to close"
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1])
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = window
event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.client.data[1] = 0  # CurrentTime
ok = x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
sys.exit(0 if ok else 1)
PYTHON
}

screenshot() {
    [[ -n ${VORREL_GUI_SCREENSHOTS:-} ]] || return 0
    command -v xwd >/dev/null || { log "no xwd: no screenshot"; return 0; }
    mkdir -p "$VORREL_GUI_SCREENSHOTS"
    xwd -root -silent >"$work/screen.xwd"
    python3 - "$work/screen.xwd" "$VORREL_GUI_SCREENSHOTS/$1.png" <<'PYTHON'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
size, width, height = header[0], header[4], header[5]
order, bits, stride, colours = header[7], header[11], header[12], header[19]
masks = header[14:17]
shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
step = (bits + 7) // 8
pixels = data[size + colours * 12:]
rows = []
for y in range(height):
    line = pixels[y * stride:(y + 1) * stride]
    row = bytearray(b"\0")
    for x in range(width):
        value = int.from_bytes(line[x * step:(x + 1) * step], "little" if order == 0 else "big")
        row += bytes((value & mask) >> shift for mask, shift in zip(masks, shifts))
    rows.append(bytes(row))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PYTHON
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
    start_display
    make_home
    start_viewer
    step_pick_vault
    step_unlock
    step_copy_password
    step_close
    log "passed"
}

main
