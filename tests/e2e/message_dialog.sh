#!/bin/sh
# Shows the information dialog in a real window on a virtual display: Escape
# must leave it open; a click on its OK button closes it, and so does Enter
# (which shows that keys reach the window at all).
set -u
program=$1
work=$(mktemp -d)
. "$(dirname "$0")/virtual_display.sh"

# run_dialog click|enter: how the dialog is closed after Escape did nothing.
run_dialog() {
    "$program" --show-template 5 >"$work/out" 2>"$work/err" &
    app=$!
    wait_for 150 grep -q '^1 ' "$work/out" || fail "the dialog did not come up"
    wait_for 50 xdotool search --name '^Information$' >/dev/null
    window=$(xdotool search --name '^Information$' | head -n 1)
    [ -n "$window" ] || fail "no window is called Information"

    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.3
    xdotool key Escape
    sleep 0.7
    kill -0 "$app" 2>/dev/null || fail "Escape closed the information dialog"

    if [ "$1" = click ]; then
        set -- $(grep '^1 ' "$work/out")
        xdotool mousemove $(($2 + $4 / 2)) $(($3 + $5 / 2))
        sleep 0.2
        xdotool click 1
    else
        xdotool key Return
    fi
    wait_for 100 sh -c "! kill -0 $app" || fail "the dialog did not close"
    wait "$app"
    status=$?
    app=""
    [ "$status" -eq 0 ] || fail "the program ended with $status"
    grep -q '^result 0$' "$work/out" || fail "the dialog did not end through OK"
}

start_virtual_display

run_dialog click
run_dialog enter
echo "end-to-end: the information dialog ignored Escape and closed on a click and on Enter"
