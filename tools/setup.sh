#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# and only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libssl-dev openssl
    fonts-dejavu-core
    xvfb xdotool x11-apps imagemagick
    xdg-utils shared-mime-info
    clang libclang-rt-14-dev
)
# For the tests only: the desktop's accessibility bus and a screen reader's
# view of it, for the end-to-end check of the accessibility interface.
packages+=(dbus at-spi2-core python3-pyatspi)
# For the tests only: the manual page is checked with groff, the completion in bash.
packages+=(groff-base bash)
# For the tests only: the installed menu entries are checked with desktop-file-validate.
packages+=(desktop-file-utils)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
