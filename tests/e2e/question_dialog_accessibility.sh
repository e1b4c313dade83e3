#!/bin/sh
# Shows the question dialog in a real window on a virtual display with the
# desktop's accessibility bus running, and lets a screen reader's view of it
# (pyatspi) find the dialog, read its buttons and press "nein": the dialog
# must end with the answer No (1), as with a click.
set -u
program=$1
python=$2
launcher=$3
here=$(dirname "$0")
work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "end-to-end: $1" >&2
    for log in "$work"/*.err; do
        [ -s "$log" ] && cat "$log" >&2
    done
    exit 1
}

# Xvfb picks a free display itself and writes its number, so that tests running side by side never share one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
tries=100
until [ -s "$work/display" ] || [ "$tries" -eq 0 ]; do
    tries=$((tries - 1))
    sleep 0.1
done
[ "$tries" -gt 0 ] || fail "the virtual display did not start"
display=":$(cat "$work/display")"
until [ -S "/tmp/.X11-unix/X${display#:}" ] || [ "$tries" -eq 0 ]; do
    tries=$((tries - 1))
    sleep 0.1
done
export DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

# A session bus of its own, with the accessibility bus and its registry on it.
dbus-run-session -- sh -c '
    launcher=$1 program=$2 python=$3 script=$4 work=$5
    "$launcher" --launch-immediately >"$work/bus.out" 2>"$work/bus.err" &
    bus=$!
    sleep 1
    "$program" --show-template 11 >"$work/program.out" 2>"$work/program.err" &
    app=$!
    "$python" "$script" >"$work/script.out" 2>"$work/script.err"
    found=$?
    tries=100
    while kill -0 "$app" 2>/dev/null && [ "$tries" -gt 0 ]; do
        tries=$((tries - 1))
        sleep 0.1
    done
    kill "$app" 2>/dev/null
    wait "$app"
    kill "$bus" 2>/dev/null
    exit "$found"
' sh "$launcher" "$program" "$python" "$here/question_dialog_accessibility.py" "$work" \
    || fail "the script did not find and press the dialog's button"

cat "$work/script.out"
grep -q '^result 1$' "$work/program.out" || fail "the dialog did not end with No after \"nein\" was pressed"
echo "end-to-end: a screen reader's view found the question dialog, read its buttons and pressed one"
