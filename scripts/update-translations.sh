#!/usr/bin/env bash
# Brings every translation source (translations/vorrel_<language>.ts) up to date with the code:
# lupdate reads the texts in tr() and translate() of the GUI folders and in the Designer forms,
# adds the new ones as unfinished, drops the ones that are gone, and writes no source locations
# (so the files change only when a text does). Then it lists what still needs a translation.
# Translate those in the .ts files (Qt Linguist, linguist-qt6, or by hand: fill in <translation>
# and remove type="unfinished"), and run this again until it reports nothing unfinished.
#
#   scripts/update-translations.sh             update all .ts files
#   scripts/update-translations.sh --check     change nothing; fail when an update would add,
#                                              drop or leave unfinished any text (the test does this)
#
# Environment: LUPDATE, the lupdate to use (default: Qt 6's, /usr/lib/qt6/bin/lupdate).
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders whose texts the user sees; tests, tools, vault/ and content/ (no Qt) have none but
# the item types' names, which the type table marks with VORREL_TRANSLATE_NOOP, and the words the
# item as shown gives for menu choices and unnamed form fields, marked the same way.
source_folders=(app detail discovery toolkit resources main content/ItemTypes.cpp content/ItemContent.cpp)
lupdate=${LUPDATE:-}
if [[ -z $lupdate ]]; then
    for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)"; do
        [[ -n $candidate && -x $candidate ]] && { lupdate=$candidate; break; }
    done
fi
[[ -n $lupdate ]] || { echo "lupdate not found (scripts/install-deps.sh installs qt6-l10n-tools)" >&2; exit 1; }

check=false
[[ ${1:-} == --check ]] && check=true

shopt -s nullglob
ts_files=(translations/*.ts)
((${#ts_files[@]} > 0)) || { echo "no translations/*.ts" >&2; exit 1; }

# Runs lupdate on the .ts file $1, writing the result to $2.
update() {
    local target=$2
    [[ $1 == "$2" ]] || cp "$1" "$target"
    "$lupdate" -silent -no-obsolete -locations none -extensions cpp,h,ui -I . \
        -tr-function-alias QT_TRANSLATE_NOOP+=VORREL_TRANSLATE_NOOP "${source_folders[@]}" \
        -ts "$target" >&2
}

status=0
work=$(mktemp -d "${TMPDIR:-/tmp}/vorrel-translations-XXXXXX")
trap 'rm -rf "$work"' EXIT
for ts in "${ts_files[@]}"; do
    if $check; then
        updated=$work/$(basename "$ts")
        update "$ts" "$updated"
        python3 scripts/translation-report.py --compare "$ts" "$updated" || status=1
    else
        update "$ts" "$ts"
        python3 scripts/translation-report.py "$ts" || status=1
    fi
done
exit "$status"
