#!/bin/sh
# Runs a whole installation on a virtual display: the distribution's script
# with stand-ins for the three files, Enter in the start dialog (target
# H:\VORLEX, the home directory's drive), the copy, the Program Manager group
# through the layer's Program Manager, the completion message and exit code 0.
# Home, desktop directories and the Windows directory are the test's own.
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
mkdir -p "$work/disk" "$work/win" "$work/home" "$work/data" "$work/config"
export VORLEX_WINDIR="$work/win" HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
cp "$script" "$work/disk/vorlex20.inf"
for file in vorlex20 vorlex-cli VORLEX2G.HLP; do
    echo "$file" >"$work/disk/$file"
done
cd "$work/disk" || fail "no scratch directory"
"$program" >"$work/out" 2>"$work/err" &
app=$!

title='Installation$'
wait_for 150 xdotool search --name "$title" >/dev/null || fail "the start dialog did not come up"
focus "$title"
xdotool key Return
wait_for 150 xdotool search --name '^Vorlex Installation$' >/dev/null || fail "the installation did not complete"
focus '^Vorlex Installation$'
xdotool key Return
wait_for 100 sh -c "! kill -0 $app" || fail "the completion message did not end the installer"
wait "$app"
status=$?
app=""
[ "$status" -eq 0 ] || fail "the installer ended with $status, not 0"
for file in vorlex20 vorlex-cli VORLEX2G.HLP; do
    cmp -s "$work/disk/$file" "$work/home/VORLEX/$file" || fail "$file was not installed"
done
# 1024 x 768: a tenth off the left, top and right, two tenths off the bottom.
grep -qx 'Window=102 76 922 616 1' "$work/win/progman.ini" || fail "progman.ini holds no placement for 1024 x 768"
echo "end-to-end: the installer copied the files, wrote the Program Manager placement and ended with 0"
