# shellcheck shell=bash
# Shell functions for driving the real viewer window on a private Xvfb display, sourced by
# tests/gui/real-window-check.sh and scripts/screenshot.sh. Before sourcing, the script sets
# `session_name` (the prefix of its log lines) and `step_timeout` (the bound of every wait, in
# seconds); session_begin then makes the temporary folder that everything started here lives in
# and stops it all on exit.
#
# Globals set here: work (the temporary folder), home (the viewer's home in it), viewer_stdout
# and viewer_stderr (where the viewer writes), xvfb_pid and app_pid (empty once ended).

session_name=${session_name:-x11-session}
step_timeout=${step_timeout:-30}

log() { printf '%s: %s\n' "$session_name" "$*" >&2; }

fail() {
    log "FAILED: $*"
    if [[ -s ${viewer_stdout:-} ]]; then
        log "standard output of the viewer:"
        sed 's/^/  | /' "$viewer_stdout" >&2
    fi
    if [[ -s ${viewer_stderr:-} ]]; then
        log "standard error of the viewer:"
        sed 's/^/  | /' "$viewer_stderr" >&2
    fi
    exit 1
}

session_cleanup() {
    for pid in "$app_pid" "$xvfb_pid"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}

# Makes the temporary folder (named after $1) and stops the viewer and the display on exit.
session_begin() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX")
    home=$work/home
    viewer_stdout=$work/stdout
    viewer_stderr=$work/stderr
    xvfb_pid=
    app_pid=
    trap session_cleanup EXIT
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

# Xvfb picks a free display itself and writes its number once it accepts connections. Arguments
# are added to Xvfb's.
start_display() {
    local number_file=$work/display
    Xvfb -displayfd 3 -screen 0 1280x800x24 "$@" -nolisten tcp 3>"$number_file" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_until "the X server" test -s "$number_file"
    DISPLAY=":$(head -n 1 "$number_file")"
    export DISPLAY
    log "display $DISPLAY"
}

# Writes the vault described by $2 with make-vault ($1) where the viewer looks for it by default.
make_home() {
    local folder=$home/Dropbox/Apps/1Password/1Password.agilekeychain
    mkdir -p "$(dirname "$folder")"
    "$1" "$2" "$folder" >/dev/null || fail "make-vault could not write the vault"
}

# Starts the viewer ($1) in the temporary home on the display; arguments of the form NAME=VALUE
# are settings added to its environment, the others are passed to the viewer.
start_viewer() {
    local viewer=$1
    shift
    local settings=() arguments=()
    for argument in "$@"; do
        if [[ $argument =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; then
            settings+=("$argument")
        else
            arguments+=("$argument")
        fi
    done
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=xcb "${settings[@]}" \
        "$viewer" "${arguments[@]}" >"$viewer_stdout" 2>"$viewer_stderr" &
    app_pid=$!
    log "viewer started (pid $app_pid)"
}

# Waits for the viewer to end after `$1` (what made it end, for the messages), within
# step_timeout, and fails unless it ended with status 0.
wait_for_viewer_exit() {
    local after=$1
    local deadline=$((SECONDS + step_timeout))
    while kill -0 "$app_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the viewer still runs after $after"
        sleep 0.1
    done
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    ((status == 0)) || fail "the viewer ended with status $status after $after"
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
    (($(grep -cF -- "$1" "$viewer_stdout" || true) >= ${2:-1}))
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

# Writes what xwd reads (its arguments choose it: -root, or -id WINDOW) to the PNG file $1.
# Fails if xwd or the conversion does.
save_png() {
    local png=$1
    shift
    xwd -silent "$@" >"$work/dump.xwd" || return 1
    # XWD (X Window Dump) to an RGB PNG, written the same way each run so that unchanged pixels
    # give an unchanged file.
    python3 - "$work/dump.xwd" "$png" <<'PYTHON'
import struct, sys, zlib

data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, width, height = header[0], header[4], header[5]
byte_order, bits_per_pixel, stride, colours = header[7], header[11], header[12], header[19]
masks = header[14:17]
step = bits_per_pixel // 8
pixels = data[header_size + colours * 12:]

# Channels one byte each (Xvfb's 24-bit depth): copy them by slices. Otherwise pixel by pixel.
shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
aligned = bits_per_pixel in (24, 32) and all(m >> s == 0xFF and s % 8 == 0 for m, s in zip(masks, shifts))
rows = []
for y in range(height):
    line = pixels[y * stride:y * stride + width * step]
    row = bytearray(1 + width * 3)  # filter byte 0 (none), then R, G, B
    if aligned:
        for channel, shift in enumerate(shifts):
            offset = shift // 8 if byte_order == 0 else step - 1 - shift // 8
            row[1 + channel::3] = line[offset::step]
    else:
        for x in range(width):
            value = int.from_bytes(line[x * step:(x + 1) * step], "little" if byte_order == 0 else "big")
            for channel, (mask, shift) in enumerate(zip(masks, shifts)):
                row[1 + x * 3 + channel] = ((value & mask) >> shift) * 255 // (mask >> shift)
    rows.append(bytes(row))

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PYTHON
}
