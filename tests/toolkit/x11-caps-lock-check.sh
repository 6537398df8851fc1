#!/usr/bin/env bash
# Runs the toolkit's X11 tests (the binary $1) on a private Xvfb display with the xcb platform;
# they press keys with xdotool (scripts/install-deps.sh installs both). Fails, never skips, when
# either is missing.
set -euo pipefail
session_name=x11-toolkit
step_timeout=30
# shellcheck source-path=SCRIPTDIR/.. source=tests/gui/x11-session.sh
source "$(dirname "$0")/../gui/x11-session.sh"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
session_begin vorrel-x11-toolkit
start_display
# On a real display Qt's platform opens a session-bus connection, whose buffers libdbus keeps
# (the sanitizer build's leak check would report them): the viewer's window checks' suppressions.
env QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY= \
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/../gui/lsan-suppressions.txt" \
    "$1"
