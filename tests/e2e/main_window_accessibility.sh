#!/bin/sh
# Starts the program itself in a real window on a virtual display with the
# desktop's accessibility bus running, in a scratch home with one file, and
# lets a screen reader's view of it (pyatspi) find the main dialog's lists,
# fields and buttons by name, open and cancel the setup dialog through the
# interface and end the program with "Exit".
set -u
program=$1
python=$2
launcher=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/accessibility_session.sh"

for folder in home windir data config cache; do
    mkdir -p "$work/$folder"
done
echo "Lieber Leser," >"$work/home/BRIEF.TXT"

start_virtual_display
# The program lists the directory it starts in: the scratch home.
case $program in /*) ;; *) program=$(pwd)/$program ;; esac
cd "$work/home" || fail "no scratch home"
run_on_accessibility_bus "$launcher" "$python" "$here/main_window_accessibility.py" \
    env HOME="$work/home" VORLEX_WINDIR="$work/windir" XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" "$program" \
    || fail "the script did not find the main dialog's controls or the setup dialog"

cat "$work/script.out"
[ "$(cat "$work/program.status")" = 0 ] || fail "the program did not end by itself after \"Exit\" was pressed"
echo "end-to-end: a screen reader's view found the main dialog's controls, opened and closed setup and ended the program"
