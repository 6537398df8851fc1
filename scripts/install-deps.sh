#!/usr/bin/env bash
# Installs, only when missing, every Debian package that building, testing, benchmarking,
# fuzzing and packaging Vorrel need. Safe to run any number of times.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config file dpkg-dev git clang-format-19 clang-tidy-19
    libssl-dev nlohmann-json3-dev libsimdjson-dev libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    xvfb xauth xdotool xclip python3 jq
    dbus-daemon dbus-bin
    qt6-wayland sway wtype wl-clipboard
    clang-19 libclang-rt-19-dev
    desktop-file-utils appstream lintian man-db
    keepassxc
    liboath-dev libqrencode-dev libzxcvbn-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if ((EUID != 0)); then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
