"""What the end-to-end scripts share when they look at the program through
the desktop's accessibility interface, as a screen reader does."""

import time

import pyatspi


def walk(accessible):
    """The accessible and everything below it, depth first."""
    yield accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def top_level_windows():
    """Every top-level window of every application on the bus, as it is now."""
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is None:
            continue
        for window in application:
            if window is not None:
                yield window


def wait_for(find, seconds):
    """Asks find() until it gives something other than None; None after the time."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def window_where(test):
    """The first top-level window that passes test, or None."""
    return next((window for window in top_level_windows() if test(window)), None)


def press(accessible):
    """Runs the first action (a button's press) as assistive technology does; False when none is offered."""
    action = accessible.queryAction()
    if action.nActions < 1:
        return False
    action.doAction(0)
    return True
