#!/usr/bin/env bash
# Regenerates docs/screenshot.png: the real Vorrel window on a private Xvfb display, on the demo
# vault (tools/make-vault/demo-vault.json), unlocked, with a login selected. Installs what is
# missing (the build's packages, xwd, and a font with CJK glyphs so that the title 東京 is not
# drawn as boxes), builds the viewer and make-vault, drives the window with xdotool as
# tests/gui/real-window-check.sh does, and writes the PNG.
#
#   scripts/screenshot.sh [OUTPUT.png]     (default docs/screenshot.png)
#
# Environment: VORREL_SCREENSHOT_BUILD, the build folder (default build/dev, the dev preset's).
set -euo pipefail
cd "$(dirname "$0")/.."

output=${1:-docs/screenshot.png}
build=${VORREL_SCREENSHOT_BUILD:-build/dev}
password=vorrel-demo
login="Northwind Mail"
width=1000
height=640
step_timeout=30

log() { printf 'screenshot: %s\n' "$*" >&2; }

# --- what the script needs ----------------------------------------------------------------------

scripts/install-deps.sh
extra=()
command -v xwd >/dev/null || extra+=(x11-apps)
command -v python3 >/dev/null || extra+=(python3)
command -v fc-list >/dev/null || extra+=(fontconfig)
if ! command -v fc-list >/dev/null || [[ -z $(fc-list :lang=ja family) ]]; then
    extra+=(fonts-wqy-microhei)
fi
if ((${#extra[@]} > 0)); then
    log "installing: ${extra[*]}"
    sudo=()
    if ((EUID != 0)); then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
        "${extra[@]}"
fi

cmake --preset dev -B "$build" >/dev/null
cmake --build "$build" --target vorrel make-vault >/dev/null

# --- a private display, a fresh home with the demo vault, the viewer ----------------------------

work=$(mktemp -d "${TMPDIR:-/tmp}/vorrel-screenshot-XXXXXX")
home=$work/home
stdout=$work/stdout
xvfb_pid=
app_pid=

fail() {
    log "FAILED: $*"
    for file in "$stdout" "$work/stderr"; do
        if [[ -s $file ]]; then
            sed 's/^/  | /' "$file" >&2
        fi
    done
    exit 1
}

cleanup() {
    for pid in "$app_pid" "$xvfb_pid"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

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

# True once the viewer's standard output holds at least $2 lines containing the text $1.
output_has() {
    (($(grep -cF -- "$1" "$stdout" || true) >= ${2:-1}))
}

window_named() {
    timeout "$step_timeout" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

no_window_named() {
    ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

focus_window() {
    timeout "$step_timeout" xdotool windowfocus --sync "$1" || fail "cannot focus window $1"
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
wait_until "the X server" test -s "$work/display"
display_number=$(head -n 1 "$work/display")
export DISPLAY=":$display_number"

vault=$home/Dropbox/Apps/1Password/1Password.agilekeychain
mkdir -p "$(dirname "$vault")"
"$build/tools/make-vault/make-vault" tools/make-vault/demo-vault.json "$vault" >/dev/null ||
    fail "make-vault could not write the demo vault"

HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 \
    "$build/app/vorrel" >"$stdout" 2>"$work/stderr" &
app_pid=$!

# --- pick the vault, unlock it, select a login ---------------------------------------------------

dialog=$(window_named '^Choose a Vault') || true
[[ -n $dialog ]] || fail "the selection scene did not appear"
focus_window "$dialog"
xdotool key --clearmodifiers Return
wait_until "the selection scene to close" no_window_named '^Choose a Vault'

window=$(window_named '^Vorrel$') || true
[[ -n $window ]] || fail "the main window did not appear"
xdotool windowsize --sync "$window" "$width" "$height" || fail "cannot resize the window"
focus_window "$window"
xdotool type --clearmodifiers --delay 5 -- "$password"
xdotool key --clearmodifiers Return
wait_until "the vault to unlock" output_has 'segue with identifier Optional("outlineEmbed")'
wait_until "the detail scene" output_has 'segue with identifier Optional("detailEmbed")'

# Each item shown is decrypted once; type-ahead in the focused outline selects the login.
decrypted=$(grep -c 'encrypted length: ' "$stdout" || true)
xdotool type --clearmodifiers --delay 30 -- "$login"
wait_until "the login to be shown" output_has 'encrypted length: ' $((decrypted + 1))
# The pointer off the window, so that nothing is drawn hovered; then let the last paint land.
xdotool mousemove 1279 799
sleep 1

# --- the window's pixels as a PNG ----------------------------------------------------------------

mkdir -p "$(dirname "$output")"
xwd -id "$window" -silent >"$work/window.xwd" || fail "xwd could not read the window"
# XWD (X Window Dump) to an RGB PNG, written the same way each run so that an unchanged window
# gives an unchanged file.
python3 - "$work/window.xwd" "$output" <<'PYTHON'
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

viewer_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
xdotool key --clearmodifiers ctrl+q
wait_until "the viewer to quit (Ctrl+Q)" viewer_ended
app_pid=
log "wrote $output ($(stat -c %s "$output") bytes, ${width}x${height})"
