"""Drives a whole round trip through the program as a person would, with the
desktop's accessibility interface for buttons, check boxes and list lines and
the keyboard for typed text: chooses the tree "Baum" recursively in the file
selection dialog, encrypts it into "archiv" (encrypt dialog, output directory,
password twice), chooses it again and wipes it with "Leere Verzeichnisse
entfernen" on, then decrypts the archive into the same place with
"Verzeichnisse anlegen" on. The shell script beside it checks the files.
Prints each step; exits non-zero on the first failure."""

import os
import subprocess
import sys

import pyatspi

from atspi_support import press, wait_for, walk, window_where

MAIN_WINDOW = "Vorlex für Windows"
SELECTION = "Dateien auswählen"
ENCRYPT = "Dateien chiffrieren"
WIPE = "Dateien vernichten (Wipe)"
DECRYPT = "Dateien dechiffrieren"
OUTPUT_DIRECTORY = "Ausgabe Verzeichnis bestimmen"
PASSWORD = "Passwort Eingabe"
PROGRESS = "Status Information"

TREE = "[Baum]"
TREE_FILES = 5
ARCHIVE = "archiv.vx2"
PASSWORD_TEXT = "Eule7x"
SUCCESS = "Erfolgreich beendet"


class Failure(Exception):
    pass


def step(text):
    print(text, flush=True)


def windows_now():
    """What is on the screen, for the report of a failure."""
    lines = []
    for window in walk_top_levels():
        lines.append("window %r" % window.name)
        for each in walk(window):
            if each.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL, pyatspi.ROLE_LIST_ITEM,
                                  pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT) and each.name:
                lines.append("  %s %r%s" % (each.getRoleName(), each.name,
                                            "" if is_enabled(each) else " (disabled)"))
    return "\n".join(lines)


def walk_top_levels():
    from atspi_support import top_level_windows
    return list(top_level_windows())


def is_enabled(accessible):
    return accessible.getState().contains(pyatspi.STATE_ENABLED)


def is_checked(accessible):
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def until(what, find, seconds=15):
    found = wait_for(find, seconds)
    if found is None:
        raise Failure("%s did not happen within %d seconds" % (what, seconds))
    return found


def window(caption, seconds=15):
    return until("the window \"%s\"" % caption, lambda: window_where(lambda each: each.name == caption), seconds)


def gone(caption, seconds=15):
    until("the closing of \"%s\"" % caption,
          lambda: True if window_where(lambda each: each.name == caption) is None else None, seconds)


def find(container, role, name):
    return next((each for each in walk(container) if each.getRole() == role and each.name == name), None)


def control(container, role, name):
    return until("a control called \"%s\"" % name, lambda: find(container, role, name), 5)


def press_button(container, name):
    """Presses the button once it is enabled."""
    button = control(container, pyatspi.ROLE_PUSH_BUTTON, name)
    until("\"%s\" being enabled" % name, lambda: True if is_enabled(button) else None, 10)
    step("pressing \"%s\"" % name)
    if not press(button):
        raise Failure("\"%s\" offers no action" % name)


def lines_of(container, list_name):
    box = control(container, pyatspi.ROLE_LIST, list_name)
    return [box.getChildAtIndex(index).name for index in range(box.childCount)]


def choose_line(container, list_name, line_name):
    """Marks a line of a list as a click does (the toggle action)."""
    box = control(container, pyatspi.ROLE_LIST, list_name)
    line = until("the line \"%s\" in \"%s\"" % (line_name, list_name),
                 lambda: next((box.getChildAtIndex(index) for index in range(box.childCount)
                               if box.getChildAtIndex(index).name == line_name), None), 10)
    action = line.queryAction()
    toggle = next((index for index in range(action.nActions) if action.getName(index).lower() == "toggle"), None)
    if toggle is None:
        raise Failure("the line \"%s\" offers no toggle" % line_name)
    step("choosing \"%s\" in \"%s\"" % (line_name, list_name))
    action.doAction(toggle)
    until("the line \"%s\" being selected" % line_name,
          lambda: True if line.getState().contains(pyatspi.STATE_SELECTED) else None, 10)


def set_check_box(container, name, checked):
    box = control(container, pyatspi.ROLE_CHECK_BOX, name)
    if is_checked(box) != checked:
        step("toggling \"%s\"" % name)
        press(box)
        until("\"%s\" being %s" % (name, "marked" if checked else "unmarked"),
              lambda: True if is_checked(box) == checked else None, 5)


def field_text(field):
    text = field.queryText()
    return text.getText(0, text.characterCount)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, stdout=subprocess.DEVNULL)


def type_into(caption, container, field_name, text, secret=False):
    """Gives the window the keyboard, puts the caret into the field and types."""
    field = control(container, pyatspi.ROLE_PASSWORD_TEXT if secret else pyatspi.ROLE_TEXT, field_name)
    found = subprocess.run(["xdotool", "search", "--name", "^%s$" % caption], capture_output=True, text=True)
    ids = found.stdout.split()
    if not ids:
        raise Failure("no X window is called \"%s\"" % caption)
    xdotool("windowfocus", "--sync", ids[0])
    if not field.getState().contains(pyatspi.STATE_FOCUSED):
        field.queryAction().doAction(0)
        until("the focus in \"%s\"" % field_name,
              lambda: True if field.getState().contains(pyatspi.STATE_FOCUSED) else None, 5)
    step("typing into \"%s\"" % field_name)
    xdotool("type", "--delay", "30", text)
    if not secret:
        until("\"%s\" showing %r" % (field_name, text), lambda: True if field_text(field) == text else None, 5)


def select_tree():
    """Select Files: the tree below the start directory, recursively, with the mask "*.*"."""
    main = window(MAIN_WINDOW)
    press_button(main, "Select Files")
    dialog = window(SELECTION)
    mask = control(dialog, pyatspi.ROLE_TEXT, "Maske")
    if field_text(mask) != "*.*":
        raise Failure("the mask is %r, not \"*.*\"" % field_text(mask))
    choose_line(dialog, "Directories", TREE)
    press_button(dialog, "Rekursiv")
    press_button(dialog, "update")
    chosen = until("%d chosen files" % TREE_FILES,
                   lambda: lines_of(dialog, "Ausgewählte Dateien")
                   if len(lines_of(dialog, "Ausgewählte Dateien")) == TREE_FILES else None, 10)
    step("chosen: " + "; ".join(line.split("\t")[0].rstrip() for line in chosen))
    press_button(dialog, "OK")
    gone(SELECTION)
    until("the main dialog in selection mode",
          lambda: True if is_checked(control(main, pyatspi.ROLE_RADIO_BUTTON, "Auswahl")) else None, 5)
    input_field = control(main, pyatspi.ROLE_TEXT, "Eingabe Datei")
    if field_text(input_field) != ">> Auswahl Liste <<":
        raise Failure("the input field shows %r" % field_text(input_field))
    # The archive's name is what comes next: the caret waits for it.
    output_field = control(main, pyatspi.ROLE_TEXT, "Ausgabe Datei")
    until("the focus in \"Ausgabe Datei\"",
          lambda: True if output_field.getState().contains(pyatspi.STATE_FOCUSED) else None, 5)
    return main


def move_all_down(dialog, lower_list):
    press_button(dialog, "alles nach unten")
    until("all files in \"%s\"" % lower_list,
          lambda: True if len(lines_of(dialog, lower_list)) == TREE_FILES else None, 5)
    summary = "%d Dateien," % TREE_FILES
    until("the summary \"%s ...\"" % summary,
          lambda: True if any(each.getRole() == pyatspi.ROLE_LABEL and each.name.startswith(summary)
                              for each in walk(dialog)) else None, 5)


def accept_output_directory(expected):
    dialog = window(OUTPUT_DIRECTORY)
    shown = [each.name for each in walk(dialog) if each.getRole() == pyatspi.ROLE_LABEL]
    if expected not in shown:
        raise Failure("the output directory dialog does not show %s: %s" % (expected, shown))
    press_button(dialog, "OK")
    gone(OUTPUT_DIRECTORY)


def enter_password():
    dialog = window(PASSWORD)
    type_into(PASSWORD, dialog, "Passwort", PASSWORD_TEXT, secret=True)
    type_into(PASSWORD, dialog, "Bestätigung", PASSWORD_TEXT, secret=True)
    press_button(dialog, "OK")
    gone(PASSWORD)


def finish_progress():
    dialog = window(PROGRESS)
    until("the end of the operation",
          lambda: True if find(dialog, pyatspi.ROLE_LABEL, SUCCESS) is not None else None, 30)
    step("the progress dialog says \"%s\"" % SUCCESS)
    press_button(dialog, "OK")
    gone(PROGRESS)


def encrypt(main):
    type_into(MAIN_WINDOW, main, "Ausgabe Datei", "archiv")
    press_button(main, "Encrypt")
    dialog = window(ENCRYPT)
    move_all_down(dialog, "Zu chiffrierende Dateien")
    press_button(dialog, "OK")
    gone(ENCRYPT)
    accept_output_directory("H:\\")
    enter_password()
    finish_progress()


def wipe(main):
    press_button(main, "Wipe")
    dialog = window(WIPE)
    move_all_down(dialog, "Zu vernichtende Dateien")
    set_check_box(dialog, "Leere Verzeichnisse entfernen", True)
    press_button(dialog, "OK")
    gone(WIPE)
    finish_progress()
    home = os.environ["ROUND_TRIP_HOME"]
    if os.path.exists(os.path.join(home, "Baum")):
        raise Failure("the tree is still there after the wipe: %s" % sorted(os.listdir(os.path.join(home, "Baum"))))
    if ARCHIVE not in os.listdir(home):
        raise Failure("no archive beside the wiped tree: %s" % sorted(os.listdir(home)))
    step("the tree is gone, the archive is there")


def decrypt():
    main = window(MAIN_WINDOW)
    until("the archive in \"Dateien\"", lambda: True if ARCHIVE in lines_of(main, "Dateien") else None, 10)
    choose_line(main, "Dateien", ARCHIVE)
    until("the status \"Chiffriert\"",
          lambda: True if is_checked(control(main, pyatspi.ROLE_RADIO_BUTTON, "Chiffriert")) else None, 5)
    press_button(main, "DeCrypt")
    dialog = window(DECRYPT)
    until("the archive's members in \"Dateien darin\"",
          lambda: True if len(lines_of(dialog, "Dateien darin")) == TREE_FILES else None, 10)
    move_all_down(dialog, "Zu dechiffrierende Dateien")
    set_check_box(dialog, "Verzeichnisse anlegen", True)
    press_button(dialog, "OK")
    gone(DECRYPT)
    accept_output_directory("H:\\")
    enter_password()
    finish_progress()


def main():
    try:
        step("-- encrypting the tree")
        encrypt(select_tree())
        step("-- wiping the tree")
        wipe(select_tree())
        step("-- decrypting the archive")
        decrypt()
        step("-- ending the program")
        press_button(window(MAIN_WINDOW), "Exit")
    except Failure as failure:
        print(failure, file=sys.stderr)
        print(windows_now(), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
