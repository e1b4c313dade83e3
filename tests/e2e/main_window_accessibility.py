"""Finds the program's main window through the desktop's accessibility
interface, as a screen reader would: the lists and fields of the main dialog
by their names, its buttons, the focus on the input field; presses "Setup",
sees the setup dialog come up and go again after "Cancel", then presses
"Exit". Prints what it found; exits non-zero on a failure."""

import sys

import pyatspi

from atspi_support import press, wait_for, walk, window_where

MAIN_WINDOW = "Vorlex für Windows"
MAIN_BUTTONS = ["Select Files", "Encrypt", "DeCrypt", "Wipe", "Setup", "Exit"]


def named(window, role, name):
    return next((each for each in walk(window) if each.getRole() == role and each.name == name), None)


def is_setup_dialog(window):
    return window.getRole() == pyatspi.ROLE_DIALOG and window.name == "Setup"


def main_dialog_problem(main):
    """What a screen reader would miss in the main dialog, or None."""
    files = named(main, pyatspi.ROLE_LIST, "Dateien")
    if files is None:
        return "no list called \"Dateien\""
    lines = [files.getChildAtIndex(index).name.upper() for index in range(files.childCount)]
    if "BRIEF.TXT" not in lines:
        return "the file of the scratch directory is not in \"Dateien\": %s" % lines
    for role, name in [(pyatspi.ROLE_LIST, "Verzeichnisse und Laufwerke"), (pyatspi.ROLE_TEXT, "Eingabe Datei"),
                       (pyatspi.ROLE_TEXT, "Ausgabe Datei")]:
        if named(main, role, name) is None:
            return "nothing called \"%s\" in the role %s" % (name, pyatspi.Accessible.getRoleName(role))
    names = [each.name for each in walk(main) if each.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if names != MAIN_BUTTONS:
        return "unexpected buttons %s" % names
    # What a screen reader says first.
    focused = [each.name for each in walk(main) if each.getState().contains(pyatspi.STATE_FOCUSED)]
    if focused != ["Eingabe Datei"]:
        return "the focus is not on \"Eingabe Datei\" but on %s" % focused
    return None


def main():
    main_window = wait_for(lambda: window_where(lambda window: window.name == MAIN_WINDOW), 20)
    if main_window is None:
        print("no window called", MAIN_WINDOW, file=sys.stderr)
        return 1
    # The directory listing fills the lists once the main dialog is up.
    problem = [None]

    def looked_at():
        problem[0] = main_dialog_problem(main_window)
        return True if problem[0] is None else None

    if wait_for(looked_at, 10) is None:
        print(problem[0], file=sys.stderr)
        return 1
    buttons = {each.name: each for each in walk(main_window) if each.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    print("found the lists, the fields and the buttons", ", ".join(MAIN_BUTTONS))

    print("pressing \"Setup\"")
    if not press(buttons["Setup"]):
        print("\"Setup\" offers no action", file=sys.stderr)
        return 1
    setup = wait_for(lambda: window_where(is_setup_dialog), 10)
    if setup is None:
        print("the setup dialog did not come up", file=sys.stderr)
        return 1
    if named(setup, pyatspi.ROLE_TEXT, "Datei Extension") is None:
        print("the setup dialog has no field called \"Datei Extension\"", file=sys.stderr)
        return 1
    print("the setup dialog came up; pressing \"Cancel\"")
    cancel = named(setup, pyatspi.ROLE_PUSH_BUTTON, "Cancel")
    if cancel is None or not press(cancel):
        print("no \"Cancel\" to press in the setup dialog", file=sys.stderr)
        return 1
    gone = wait_for(lambda: True if window_where(is_setup_dialog) is None else None, 10)
    if gone is None:
        print("the setup dialog stayed after \"Cancel\"", file=sys.stderr)
        return 1

    print("the setup dialog closed; pressing \"Exit\"")
    if not press(buttons["Exit"]):
        print("\"Exit\" offers no action", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
