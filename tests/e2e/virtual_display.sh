# Sourced by the end-to-end tests that drive real windows on a virtual
# display. The caller sets `work` (its scratch directory) first, keeps the
# process id of the program it starts in `app`, and may define `fail` again
# after sourcing this file. Both the program and the display end with the test.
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
    [ -s "$work/err" ] && cat "$work/err" >&2
    exit 1
}
# wait_for TRIES COMMAND...: runs the command every tenth of a second until it succeeds.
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
# Xvfb picks a free display itself and writes its number, so that tests
# running side by side never share one; DISPLAY names it afterwards.
start_virtual_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    wait_for 100 test -s "$work/display" || fail "the virtual display did not start"
    export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
    wait_for 100 xdotool getmouselocation >/dev/null || fail "the virtual display did not start"
}
