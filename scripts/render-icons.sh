#!/usr/bin/env bash
# Renders the committed PNGs from their SVG sources: the application icon at every hicolor size
# and the "Dropbox-100" image at 1x and 2x. Run it by hand after editing an SVG and commit the
# PNGs, so that building Vorrel never needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
    echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
    exit 1
fi

render() { # source, size, output
    mkdir -p "$(dirname "$3")"
    rsvg-convert --width "$2" --height "$2" --keep-aspect-ratio --output "$3" "$1"
    echo "$3"
}

icons=packaging/icons
app_id=io.github.vorrel.Vorrel
for size in 16 24 32 48 64 128 256; do
    source="$icons/$app_id.svg"
    # Below 32 pixels the detailed drawing blurs; a simplified one stays legible.
    if ((size < 32)); then
        source="$icons/$app_id-small.svg"
    fi
    render "$source" "$size" "$icons/${size}x${size}/$app_id.png"
done

render resources/images/Dropbox-100.svg 100 resources/images/Dropbox-100.png
render resources/images/Dropbox-100.svg 200 resources/images/Dropbox-100@2x.png
