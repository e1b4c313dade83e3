#!/usr/bin/env bash
# Puts the distribution folder together from a build:
#   FOLDER/install, FOLDER/vorlex20.inf   the installer and its script
#   FOLDER/DISK1/                         the script's disk 1: vorlex20,
#                                         vorlex-cli, VORLEX2G.HLP and the
#                                         program's icon vorlex20.png
# The user starts ./install from inside FOLDER; the script finds disk 1 as
# the folder DISK1 beside it.
#
# Usage: tools/make-distribution.sh [--build-dir DIR] FOLDER
#   without --build-dir the release preset is configured and built first;
#   with it the programs are taken as they are from that build directory
#   (for example build/default, which the end-to-end test uses).
set -euo pipefail
usage() {
    echo "usage: $0 [--build-dir DIR] FOLDER" >&2
    exit 2
}
build=""
if [ $# -ge 1 ] && [ "$1" = "--build-dir" ]; then
    [ $# -ge 2 ] || usage
    build=$(cd "$2" && pwd)
    shift 2
fi
[ $# -eq 1 ] || usage
mkdir -p "$1"
folder=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
release=""
if [ -z "$build" ]; then
    release=yes
    cmake --preset release >/dev/null
    cmake --build --preset release --target vorlex_installer vorlex20 vorlex-cli
    build=$PWD/build/release
fi
for program in installer/install shell/vorlex20 cli/vorlex-cli; do
    [ -x "$build/$program" ] || { echo "$0: $build/$program is missing: build it first" >&2; exit 1; }
done
disk="$folder/DISK1"
mkdir -p "$disk"
install -m 0755 "$build/installer/install" "$folder/"
install -m 0644 installer/distribution/vorlex20.inf "$folder/"
install -m 0755 "$build/shell/vorlex20" "$build/cli/vorlex-cli" "$disk/"
install -m 0644 resources/vorlex20/VORLEX2G.HLP "$disk/"
# The menu entry's icon: a PNG of the item's icon file's name, beside it in the target.
install -m 0644 resources/vorlex20/pictures/VORLEX20.png "$disk/vorlex20.png"
# Platz.min must cover what disk 1 puts on the target drive, counted in the
# file system's blocks. A release build that needs more stops here; the
# larger builds for testing only get a note.
needed=$(du -s -B1 "$disk" | cut -f1)
minimum=$(tr -d '\r' <"$folder/vorlex20.inf" | sed -n 's/^min=\([0-9]*\).*/\1/p' | head -n 1)
if [ -z "$minimum" ] || [ "$needed" -gt "$minimum" ]; then
    message="$0: the files of DISK1 take $needed bytes, more than min=${minimum:-?} of [Platz] in vorlex20.inf"
    [ -n "$release" ] && { echo "$message" >&2; exit 1; }
    echo "note: $message (not a release build)" >&2
fi
echo "distribution: $folder ($needed bytes on disk 1)"
