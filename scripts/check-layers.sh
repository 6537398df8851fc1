#!/usr/bin/env bash
# Checks the direction of the arrows between the source folders: a file may include headers of
# its own folder and of the folders listed for it below, never of one above it or beside it. The
# Qt-free folders include no Qt header. Prints every offending line and fails when there is one.
#
#   process               the very bottom: hardening every program applies first (no Qt)
#   vault, toolkit        the bottom: what every vault format shares and the seam a format
#                         implements (no Qt); the toolkit (Qt, knows no vault)
#   agilekeychain         the agile-keychain format (no Qt), over vault
#   opvault               the OPVault format (no Qt), over vault
#   formats               the list of formats the programs open, over the formats' folders
#   content               decrypted item contents (no Qt), over vault
#   detail, discovery     item panes; finding and choosing the vault
#   app                   the application's controllers
#   resources             the storyboard and scene wiring, which knows every controller
#   main                  the executable's main
#   cli                   vorrel-cli, over content, vault and process (Qt Core only, no widgets)
#
# tests/, bench/ and fuzz/ sit outside the layers and may include any of them.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [process]=""
    [vault]=""
    [toolkit]=""
    [tools]=""
    [agilekeychain]="vault"
    [opvault]="vault"
    [formats]="agilekeychain opvault vault"
    [content]="vault"
    [detail]="content formats vault toolkit"
    [discovery]="formats vault toolkit"
    [app]="detail discovery content formats vault toolkit process"
    [resources]="app detail discovery content formats vault toolkit process"
    [main]="resources app detail discovery content formats vault toolkit process"
    [cli]="content formats vault process"
)
qt_free=(process vault agilekeychain opvault formats content tools)

failed=0
for folder in "${!allowed[@]}"; do
    [[ -d "$folder" ]] || continue
    while IFS= read -r line; do
        file=${line%%:*}
        included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:*:}")
        target=${included%%/*}
        [[ "$included" == */* ]] || continue # generated headers (ui_*.h) and same-folder names
        [[ "$target" == "$folder" ]] && continue
        if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
            echo "$line: $folder/ may not include $target/" >&2
            failed=1
        fi
    done < <(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include\s+"' "$folder" || true)
done

for folder in "${qt_free[@]}"; do
    [[ -d "$folder" ]] || continue
    if grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include\s+<Q' "$folder" >&2; then
        echo "$folder/ must not use Qt" >&2
        failed=1
    fi
done

if ((failed)); then
    echo "The arrows between the source folders must point down (docs/architecture.md)." >&2
    exit 1
fi
echo "Source folders include only the folders below them."
