# Shared by the end-to-end checks through the desktop's accessibility
# interface; sourced. Gives a scratch directory ($work, removed on exit), a
# virtual display, and a run of the program beside a pyatspi script on a
# session bus of its own with the accessibility bus and its registry on it.
work=$(mktemp -d)
. "$(dirname "$0")/virtual_display.sh"
# Qt joins the accessibility bus even when no desktop announces it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
fail() {
    echo "end-to-end: $1" >&2
    for log in "$work"/*.out "$work"/*.err; do
        [ -s "$log" ] && { echo "--- ${log##*/}" >&2; cat "$log" >&2; }
    done
    exit 1
}

# run_on_accessibility_bus LAUNCHER PYTHON SCRIPT COMMAND...: starts the
# accessibility bus, then COMMAND (output in $work/program.out and .err), then
# the script (output in $work/script.out and .err). Gives the program ten
# seconds to end after the script, then ends it; its exit status lands in
# $work/program.status. Returns the script's status.
run_on_accessibility_bus() {
    launcher=$1 python=$2 script=$3
    shift 3
    dbus-run-session -- sh -c '
        launcher=$1 python=$2 script=$3 work=$4
        shift 4
        "$launcher" --launch-immediately >"$work/bus.out" 2>"$work/bus.err" &
        bus=$!
        sleep 1
        "$@" >"$work/program.out" 2>"$work/program.err" &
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
        echo $? >"$work/program.status"
        kill "$bus" 2>/dev/null
        exit "$found"
    ' sh "$launcher" "$python" "$script" "$work" "$@"
}
