"""Finds the question dialog of the running program through the desktop's
accessibility interface, as a screen reader would, reads its buttons and
presses "nein". Prints the button names; exits non-zero on a failure."""

import sys

import pyatspi

from atspi_support import walk, wait_for, window_where


def is_question_dialog(window):
    return window.getRole() == pyatspi.ROLE_DIALOG and "Vorlage 11" in (window.description or "")


def main():
    dialog = wait_for(lambda: window_where(is_question_dialog), 20)
    if dialog is None:
        print("no dialog described as the question of template 11", file=sys.stderr)
        return 1
    buttons = [each for each in walk(dialog) if each.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    names = [button.name for button in buttons]
    print("buttons:", ", ".join(names))
    if names != ["ja", "alle", "nein"]:
        print("unexpected buttons", names, file=sys.stderr)
        return 1
    default = [button.name for button in buttons if button.getState().contains(pyatspi.STATE_IS_DEFAULT)]
    if default != ["ja"]:
        print("the default button is not \"ja\":", default, file=sys.stderr)
        return 1
    action = buttons[2].queryAction()
    if action.nActions < 1:
        print("\"nein\" offers no action", file=sys.stderr)
        return 1
    print("pressing \"nein\" through", action.getName(0))
    action.doAction(0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
