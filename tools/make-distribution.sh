#!/usr/bin/env bash
# Builds the release preset and puts the distribution folder together: the
# installer "install", its script vorlex20.inf, and the files the script
# copies (vorlex20, vorlex-cli, VORLEX2G.HLP), all side by side, since the
# script's one disk is the directory the installer is started from.
# Usage: tools/make-distribution.sh FOLDER
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 FOLDER" >&2
    exit 2
fi
mkdir -p "$1"
folder=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target vorlex_installer vorlex20 vorlex-cli
build=build/release
install -m 0755 "$build/installer/install" "$build/shell/vorlex20" "$build/cli/vorlex-cli" "$folder/"
install -m 0644 installer/distribution/vorlex20.inf resources/vorlex20/VORLEX2G.HLP "$folder/"
echo "distribution: $folder"
