#!/bin/sh
# Starts the installer on a virtual display in a directory that holds the
# distribution's script: its start dialog comes up with the proposed target,
# Escape asks whether to end, Enter answers "Nein" (the default) and leaves
# the installer running, and "Ja" ends it with exit code 1.
set -u
program=$1
script=$2
work=$(mktemp -d)
. "$(dirname "$0")/virtual_display.sh"
focus() {
    window=$(xdotool search --name "$1" | head -n 1)
    [ -n "$window" ] || fail "no window is called $1"
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.3
}

start_virtual_display
export VORLEX_WINDIR="$work/win"

mkdir -p "$work/disk" "$work/win"
cp "$script" "$work/disk/vorlex20.inf"
cd "$work/disk" || fail "no scratch directory"
"$program" >"$work/out" 2>"$work/err" &
app=$!

title='Installation$'
wait_for 150 xdotool search --name "$title" >/dev/null || fail "the start dialog did not come up"
focus "$title"
xdotool key Escape
wait_for 50 xdotool search --name '^Installationsfehler$' >/dev/null || fail "Escape asked nothing"
focus '^Installationsfehler$'
xdotool key Return
sleep 0.7
kill -0 "$app" 2>/dev/null || fail "Nein ended the installer"

focus "$title"
xdotool key Escape
wait_for 50 xdotool search --name '^Installationsfehler$' >/dev/null || fail "Escape asked nothing the second time"
focus '^Installationsfehler$'
xdotool key Tab Return
wait_for 100 sh -c "! kill -0 $app" || fail "Ja did not end the installer"
wait "$app"
status=$?
app=""
[ "$status" -eq 1 ] || fail "the installer ended with $status, not 1"
echo "end-to-end: the installer's start dialog asked before it ended, and Ja ended it with 1"
