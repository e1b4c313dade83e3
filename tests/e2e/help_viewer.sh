#!/bin/sh
# Runs `vorlex20 --help-viewer FILE` on a virtual display, as a desktop menu
# entry of a help file does: the viewer comes up with the file and the
# program ends when the viewer is closed, with 0 for a help file it could
# show and 1 for a file it could not (the viewer says why first).
set -u
program=$1
help_file=$2
work=$(mktemp -d)
. "$(dirname "$0")/virtual_display.sh"

# view FILE STATUS: the viewer of FILE comes up, "Schließen" closes it, and the program ends with STATUS.
view() {
    "$program" --help-viewer "$1" >"$work/out" 2>"$work/err" &
    app=$!
    title="^Hilfe - $(basename "$1")\$"
    wait_for 150 xdotool search --name "$title" >/dev/null || fail "no help viewer came up for $1"
    sleep 0.5
    kill -0 "$app" 2>/dev/null || fail "the program did not wait for the viewer of $1"
    window=$(xdotool search --name "$title" | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.3
    xdotool key alt+s
    wait_for 100 sh -c "! kill -0 $app" || fail "closing the viewer of $1 did not end the program"
    wait "$app"
    status=$?
    app=""
    [ "$status" -eq "$2" ] || fail "the program ended with $status for $1, not $2"
}

start_virtual_display
export VORLEX_WINDIR="$work/win"
mkdir -p "$work/win" "$work/Hilfe 100%"
cp "$help_file" "$work/Hilfe 100%/VORLEX2G.HLP"

view "$work/Hilfe 100%/VORLEX2G.HLP" 0
# A relative name through a symbolic link, as a file manager may hand it on.
ln -s "Hilfe 100%" "$work/Verweis"
cd "$work" || fail "no scratch directory"
view "Verweis/VORLEX2G.HLP" 0
view "$work/FEHLT.HLP" 1
echo "end-to-end: the help viewer came up on its own and the program ended when it was closed"
