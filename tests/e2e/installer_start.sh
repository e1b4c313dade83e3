#!/bin/sh
# Starts the installer on a virtual display in a directory that holds the
# distribution's script: its start dialog comes up with the proposed target,
# Escape asks whether to end, Enter answers "Nein" (the default) and leaves
# the installer running, and "Ja" ends it with exit code 1.
set -u
program=$1
script=$2
work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "end-to-end: $1" >&2
    [ -f "$work/err" ] && cat "$work/err" >&2
    exit 1
}
wait_for() {
    tries=$1
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" 2>/dev/null && return 0
        tries=$((tries - 1))
        sleep 0.1
    done
    return 1
}
focus() {
    window=$(xdotool search --name "$1" | head -n 1)
    [ -n "$window" ] || fail "no window is called $1"
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.3
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
wait_for 100 test -s "$work/display" || fail "the virtual display did not start"
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb VORLEX_WINDIR="$work/win"
wait_for 100 xdotool getmouselocation >/dev/null || fail "the virtual display did not start"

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
