#!/usr/bin/env bash
# Regenerates docs/screenshot.png: the real Vorrel window on a private Xvfb display, on the demo
# vault (tools/make-vault/demo-vault.json), unlocked, with its credit card selected (its fields,
# the verification code masked). Installs what is missing (the build's packages, xwd, and a font
# with CJK glyphs so that the title 東京 is not drawn as boxes), builds the viewer and make-vault,
# drives the window with xdotool as tests/gui/real-window-check.sh does (with the same functions,
# tests/gui/x11-session.sh), and writes the PNG (the menu bar included).
#
#   scripts/screenshot.sh [OUTPUT.png [LOCALE]]   (default docs/screenshot.png, in English)
#   scripts/screenshot.sh docs/screenshot-de.png de_DE.UTF-8     (the German window)
#
# LOCALE becomes the viewer's LANG and LC_ALL; the application's catalogue for its language
# (translations/vorrel_<language>.ts) and Qt's own choose the texts. The locale need not be
# generated on the machine: Qt reads the language from the variables.
#
# Environment: VORREL_SCREENSHOT_BUILD, the build folder (default build/dev, the dev preset's).
set -euo pipefail
cd "$(dirname "$0")/.."

output=${1:-docs/screenshot.png}
locale=${2:-C.UTF-8}
language=${locale%%[_.@]*}
build=${VORREL_SCREENSHOT_BUILD:-build/dev}
password=vorrel-demo
# The item shown: VORREL_SCREENSHOT_ITEM, a title the outline's type-ahead reaches.
item=${VORREL_SCREENSHOT_ITEM:-Visa (household)}
width=1000
height=640
step_timeout=30

session_name=screenshot
# shellcheck source-path=SCRIPTDIR/.. source=tests/gui/x11-session.sh
source tests/gui/x11-session.sh
# shellcheck source=lib/programs.sh
source scripts/lib/programs.sh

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

# The title of the selection window in that language, as its catalogue translates it, as a
# pattern for xdotool: the name it compares is not UTF-8, so other characters match anything.
selection_title=$(python3 - "translations/vorrel_$language.ts" <<'PYTHON'
import re, sys, xml.etree.ElementTree as ElementTree
title = "Choose a Vault"
try:
    for message in ElementTree.parse(sys.argv[1]).getroot().iter("message"):
        if message.findtext("source") == title and (message.findtext("translation") or "").strip():
            title = message.findtext("translation")
except FileNotFoundError:
    pass
ascii_runs = re.split(r"[^\x00-\x7f]+", title)
print(".*".join(re.sub(r"([][.*+?^$(){}|\\])", r"\\\1", run) for run in ascii_runs))
PYTHON
)

session_begin vorrel-screenshot
start_display -dpi 96
make_home "$(program_path "$build" make-vault)" tools/make-vault/demo-vault.json
start_viewer "$(program_path "$build" vorrel)" QT_SCALE_FACTOR=1 LANG="$locale" LC_ALL="$locale" LANGUAGE=

# --- pick the vault, unlock it, select the item ----------------------------------------------------

dialog=$(window_named "^$selection_title") || true
[[ -n $dialog ]] || fail "the selection scene did not appear"
focus_window "$dialog"
xdotool key --clearmodifiers Return
wait_until "the selection scene to close" no_window_named "^$selection_title"

# The main window's title names the vault, then the product.
window=$(window_named '^Dropbox .+ Vorrel$') || true
[[ -n $window ]] || fail "the main window did not appear"
xdotool windowsize --sync "$window" "$width" "$height" || fail "cannot resize the window"
focus_window "$window"
xdotool type --clearmodifiers --delay 5 -- "$password"
xdotool key --clearmodifiers Return
wait_until "the vault to unlock" output_has 'segue with identifier Optional("outlineEmbed")'
wait_until "the detail scene" output_has 'segue with identifier Optional("detailEmbed")'

# Each item shown is decrypted once; type-ahead in the focused outline selects the item.
decrypted=$(grep -c 'encrypted length: ' "$viewer_stdout" || true)
xdotool type --clearmodifiers --delay 30 -- "$item"
wait_until "the item to be shown" output_has 'encrypted length: ' $((decrypted + 1))
# The pointer off the window, so that nothing is drawn hovered; then let the last paint land.
xdotool mousemove 1279 799
sleep 1

# --- the window's pixels as a PNG ----------------------------------------------------------------

mkdir -p "$(dirname "$output")"
save_png "$output" -id "$window" || fail "could not read the window into $output"

viewer_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
xdotool key --clearmodifiers ctrl+q
wait_until "the viewer to quit (Ctrl+Q)" viewer_ended
app_pid=
log "wrote $output ($(stat -c %s "$output") bytes, ${width}x${height})"
