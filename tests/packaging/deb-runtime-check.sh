#!/usr/bin/env bash
# Checks that the package's declared dependencies are enough to open the viewer's window, without
# installing anything: apt-get works out (as a simulation, against an empty package database)
# what `apt-get install --no-install-recommends` of the package would put on a Debian machine
# that has only its essential packages. Then the viewer from the package, unpacked into a scratch
# folder, runs on a private Xvfb display until its first window shows, and every shared library
# and data file it has mapped must come from a package of that set.
#
#   deb-runtime-check.sh DIRECTORY     (the folder that holds the one vorrel_*.deb)
#
# Needs the apt package lists (apt-get update), Xvfb and xdotool (scripts/install-deps.sh).
set -euo pipefail

debs=("$1"/vorrel_*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
    echo "deb-runtime-check: not one vorrel_*.deb in $1" >&2
    exit 1
fi
deb=$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")

here=$(cd "$(dirname "$0")" && pwd)
session_name="deb-runtime-check"
step_timeout=${VORREL_GUI_STEP_TIMEOUT:-30}
# shellcheck source-path=SCRIPTDIR source=../gui/x11-session.sh
source "$here/../gui/x11-session.sh"
session_begin vorrel-deb-runtime

# Libraries that Qt opens by name only when they are installed, and does without otherwise;
# they need not be in the closure. Qt's xcb plugin opens libXcursor (which loads libXrender) for
# themed cursors, and falls back to X's core cursors without it.
optional_packages=" libxcursor1 libxrender1 "

# --- what the package pulls in ---------------------------------------------------------------

closure_of_package() {
    local state=$work/apt-state
    mkdir -p "$state"
    : >"$state/status"
    : >"$state/extended_states"
    local essential
    essential=$(dpkg-query -W -f='${Essential} ${Package}\n' | awk '$1 == "yes" { print $2 }')
    # shellcheck disable=SC2086 # one word per essential package
    apt-get --simulate -q -o Debug::NoLocking=true -o Dir::State::status="$state/status" \
        -o Dir::State::extended_states="$state/extended_states" \
        -o APT::Install-Recommends=false -o APT::Install-Suggests=false \
        install "$deb" $essential >"$work/apt.log" 2>&1 ||
        fail "apt-get cannot resolve the package's dependencies (no package lists?" \
            "apt-get update): $(tail -n 5 "$work/apt.log")"
    awk '$1 == "Inst" { print $2 }' "$work/apt.log" | sort -u >"$work/closure"
    grep -qx vorrel "$work/closure" ||
        fail "apt-get would not install vorrel: $(tail -n 5 "$work/apt.log")"
    log "an install without recommends has $(wc -l <"$work/closure") packages," \
        "essential ones included"
}

# Fills `owners` (path -> package, without architecture) for the paths given, in one dpkg-query
# call per round. dpkg knows the files of merged /usr by the path each package ships, so a path
# /usr/lib/... that no package owns is asked again as /lib/...
declare -A owners
find_owners() {
    local line path package
    local -A asked
    for path in "$@"; do
        asked[$path]=$path
        [[ $path == /usr/* ]] && asked[${path#/usr}]=$path
    done
    for round in 1 2; do
        local queries=()
        for path in "$@"; do
            [[ -n ${owners[$path]:-} ]] && continue
            if ((round == 1)); then
                queries+=("$path")
            elif [[ $path == /usr/* ]]; then
                queries+=("${path#/usr}")
            fi
        done
        ((${#queries[@]} > 0)) || return 0
        while IFS= read -r line; do
            [[ $line == diversion* ]] && continue
            path=${line#*: }
            package=${line%%: /*}
            package=${package%%, *}
            [[ -n ${asked[$path]:-} ]] && owners[${asked[$path]}]=${package%%:*}
        done < <(dpkg-query -S "${queries[@]}" 2>/dev/null || true)
    done
}

# --- the viewer from the package -------------------------------------------------------------

closure_of_package

dpkg-deb --extract "$deb" "$work/root" || fail "dpkg-deb cannot unpack $deb"
# shellcheck disable=SC2119 # no extra arguments for Xvfb
start_display
mkdir -p "$home"
# An empty home: the viewer opens with its "Choose a Vault" window over the main window.
start_viewer "$work/root/usr/bin/vorrel"
[[ -n $(window_named '^Choose a Vault') ]] || fail "the viewer from the package opened no window"
# Let the first paint and the input method's start settle before reading what is mapped.
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the viewer ended after opening its window"
awk '$6 ~ /^\// { print $6 }' "/proc/$app_pid/maps" | sort -u >"$work/mapped"

grep -q '/platforms/libqxcb\.so$' "$work/mapped" ||
    fail "the viewer has not loaded Qt's xcb platform plugin: $(cat "$work/mapped")"

# The viewer itself, anonymous and device mappings, and caches are no package's files.
mapfile -t mapped < <(grep -v -e "^$work/" -e '^/memfd:' -e '^/var/cache/' -e '^/dev/' \
    "$work/mapped")
find_owners "${mapped[@]}"
missing=()
unowned=()
owned=0
for path in "${mapped[@]}"; do
    owner=${owners[$path]:-}
    if [[ -z $owner ]]; then
        # Caches that packages' triggers write (the icon theme's) belong to no package; a shared
        # object that no package owns was installed by hand and could be missing anywhere.
        [[ $path == *.so || $path == *.so.* ]] && unowned+=("$path")
        continue
    fi
    owned=$((owned + 1))
    if ! grep -qx -- "$owner" "$work/closure" && [[ $optional_packages != *" $owner "* ]]; then
        missing+=("$owner ($path)")
    fi
done

((${#unowned[@]} == 0)) || fail "the viewer loaded libraries that no package owns: ${unowned[*]}"
if ((${#missing[@]} > 0)); then
    fail "the viewer loaded files of packages that an install without recommends does not" \
        "bring: ${missing[*]}"
fi
log "all $owned mapped files that packages own (of ${#mapped[@]}) come from the package's" \
    "dependencies"
