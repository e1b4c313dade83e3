"""Finds the question dialog of the running program through the desktop's
accessibility interface, as a screen reader would, reads its buttons and
presses "nein". Prints the button names; exits non-zero on a failure."""

import sys
import time

import pyatspi


def walk(accessible):
    yield accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def find_question_dialog(seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is None:
                continue
            for window in application:
                if window is not None and window.getRole() == pyatspi.ROLE_DIALOG \
                        and "Vorlage 11" in (window.description or ""):
                    return window
        time.sleep(0.2)
    return None


def main():
    dialog = find_question_dialog(20)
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
