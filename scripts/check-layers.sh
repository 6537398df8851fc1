#!/usr/bin/env bash
# Checks the direction of the arrows between the source folders: a file may include headers of
# its own folder and of the folders listed for it below, never of one above it or beside it. The
# Qt-free folders include no Qt header. Prints every offending line and fails when there is one.
#
#   process               the very bottom: hardening every program applies first (no Qt)
#   vault, toolkit        the vault model (no Qt) and the toolkit (Qt, knows no vault)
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
    [content]="vault"
    [detail]="content vault toolkit"
    [discovery]="vault toolkit"
    [app]="detail discovery content vault toolkit process"
    [resources]="app detail discovery content vault toolkit process"
    [main]="resources app detail discovery content vault toolkit process"
    [cli]="content vault process"
)
qt_free=(process vault content tools)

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
