#!/bin/sh
# Shows the question dialog in a real window on a virtual display with the
# desktop's accessibility bus running, and lets a screen reader's view of it
# (pyatspi) find the dialog, read its buttons and press "nein": the dialog
# must end with the answer No (1), as with a click.
set -u
program=$1
python=$2
launcher=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/accessibility_session.sh"

start_virtual_display
run_on_accessibility_bus "$launcher" "$python" "$here/question_dialog_accessibility.py" "$program" --show-template 11 \
    || fail "the script did not find and press the dialog's button"

cat "$work/script.out"
grep -q '^result 1$' "$work/program.out" || fail "the dialog did not end with No after \"nein\" was pressed"
echo "end-to-end: a screen reader's view found the question dialog, read its buttons and pressed one"
