#!/usr/bin/env bash
# The whole installation as a person does it, on a virtual display and with
# the keyboard only: the distribution folder is made from a build, ./install
# is started inside it with a home directory of its own, Enter takes the
# proposed target H:\VORLEX (the home directory's VORLEX), and Enter closes
# the completion message. Then the installed files, progman.ini's window
# entry and the menu entries are checked, and the program's menu entry is
# started as the desktop starts it: its main window must come up.
#
#   installer_whole.sh SOURCE-DIRECTORY BUILD-DIRECTORY [PICTURE-DIRECTORY]
#
# With a picture directory the start dialog, the end of the installation and
# the started program are left there as PNG files for review.
set -u
source_directory=$(realpath "$1")
build=$(realpath "$2")
pictures=${3:-}
[ -n "$pictures" ] && mkdir -p "$pictures" && pictures=$(realpath "$pictures")
work=$(mktemp -d /tmp/vorlex-install-e2e-XXXXXX)
. "$(dirname "$0")/virtual_display.sh"
started=""
cleanup_all() {
    [ -n "$started" ] && kill "$started" 2>/dev/null
    cleanup
}
trap cleanup_all EXIT
fail() {
    echo "end-to-end: $1" >&2
    [ -n "$pictures" ] && import -window root "$pictures/failure.png" 2>/dev/null
    [ -s "$work/err" ] && cat "$work/err" >&2
    exit 1
}
# Checks that could not pass are all reported; the test fails at the end.
failed=0
check() {
    description=$1
    shift
    if "$@"; then
        echo "end-to-end: ok: $description"
    else
        echo "end-to-end: FAILED: $description" >&2
        failed=1
    fi
}
visible() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
shown() {
    [ -n "$(visible "$1")" ]
}
focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    sleep 0.3
}
picture() {
    [ -n "$pictures" ] && import -window root "$pictures/$1" 2>/dev/null
    return 0
}

home="$work/home"
mkdir -p "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" VORLEX_WINDIR="$home/windows"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$VORLEX_WINDIR"
# The desktop's own menus stay out of it.
export XDG_DATA_DIRS="$work/no-data" XDG_CONFIG_DIRS="$work/no-config"

"$source_directory/tools/make-distribution.sh" --build-dir "$build" "$work/dist" >"$work/out" 2>"$work/err" \
    || fail "the distribution folder could not be made"

start_virtual_display
cd "$work/dist" || fail "no distribution folder"
./install >"$work/out" 2>"$work/err" &
app=$!

title='^Vorlex für Windows Version 2.0 - Installation$'
wait_for 200 shown "$title" || fail "the start dialog did not come up"
start=$(visible "$title")
focus "$start"
picture installer-start.png
xdotool key Return

# The copy and the group run by themselves; the completion message is answered
# with Enter. A warning or a copy error ends the test.
status=""
for _ in $(seq 600); do
    if ! kill -0 "$app" 2>/dev/null; then
        wait "$app"
        status=$?
        app=""
        break
    fi
    shown '^Installationsfehler$' && fail "the installer warned: see $work"
    shown '^Fehler beim Kopieren$' && fail "a file could not be copied"
    done_message=$(visible '^Vorlex Installation$')
    if [ -n "$done_message" ]; then
        sleep 0.3
        picture installer-end.png
        focus "$done_message"
        xdotool key Return
    fi
    sleep 0.1
done
[ -n "$status" ] || fail "the installer did not end"
[ "$status" -eq 0 ] || fail "the installer ended with $status, not 0"
echo "end-to-end: the installer ended with 0"

target="$HOME/VORLEX"
check "vorlex20 and vorlex-cli installed and executable" test -x "$target/vorlex20" -a -x "$target/vorlex-cli"
check "the programs are the distribution's" cmp -s "$target/vorlex20" "$work/dist/DISK1/vorlex20"
check "the help file installed" cmp -s "$target/VORLEX2G.HLP" "$work/dist/DISK1/VORLEX2G.HLP"
check "the icon installed" cmp -s "$target/vorlex20.png" "$work/dist/DISK1/vorlex20.png"

# The screen is 1024 x 768: a tenth off each side, twice a tenth off the bottom.
progman_window() {
    [ -f "$VORLEX_WINDIR/progman.ini" ] || return 1
    tr -d '\r' <"$VORLEX_WINDIR/progman.ini" | awk '
        /^\[/ { section = tolower($0) }
        section == "[settings]" && tolower($0) ~ /^window=/ { value = substr($0, 8) }
        END { exit !(value == "102 76 922 616 1") }'
}
check "progman.ini: [Settings] Window=102 76 922 616 1" progman_window

applications="$XDG_DATA_HOME/applications"
program_entry=""
help_entry=""
if [ -d "$applications" ]; then
    while IFS= read -r -d '' entry; do
        grep -qx 'Name=Vorlex für Windows' "$entry" && program_entry=$entry
        grep -qx 'Name=Vorlex Hilfe' "$entry" && help_entry=$entry
    done < <(find "$applications" -name '*.desktop' -print0)
fi
check "a menu entry named \"Vorlex für Windows\" under \$XDG_DATA_HOME/applications" test -n "$program_entry"
check "a menu entry named \"Vorlex Hilfe\"" test -n "$help_entry"
all_valid() {
    found=0
    while IFS= read -r -d '' entry; do
        found=1
        desktop-file-validate "$entry" >&2 || return 1
    done < <(find "$applications" -name '*.desktop' -print0 2>/dev/null)
    [ "$found" -eq 1 ]
}
check "every menu entry passes desktop-file-validate" all_valid

icon_installed() {
    icon=$(sed -n 's/^Icon=//p' "$program_entry" | head -n 1)
    [ "$icon" -ef "$target/vorlex20.png" ]
}
[ -n "$program_entry" ] && check "the entry's icon is the installed vorlex20.png" icon_installed

# Started as the desktop starts it: the Exec value unescaped and split, no shell.
starts_main_window() {
    mapfile -d '' command < <(python3 "$(dirname "$0")/desktop_exec.py" "$program_entry")
    [ ${#command[@]} -gt 0 ] || return 1
    [ "${command[0]}" -ef "$target/vorlex20" ] || { echo "Exec starts ${command[0]}" >&2; return 1; }
    (cd "$HOME" && exec "${command[@]}" >"$work/program-out" 2>"$work/program-err") &
    started=$!
    wait_for 200 shown '^Vorlex für Windows$' || return 1
    sleep 0.5
    picture program-from-menu.png
    kill "$started" 2>/dev/null
    started=""
}
[ -n "$program_entry" ] && check "the entry's Exec starts vorlex20 and shows its main window" starts_main_window

[ "$failed" -eq 0 ] || exit 1
echo "end-to-end: installed by keyboard; files, progman.ini and the menu entries as expected"
