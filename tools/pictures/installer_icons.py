"""The installer's icons: its own (icon 1) and the disk of the insert-disk prompt ("Disk")."""

from canvas import BLACK, GREY, NAVY, SILVER, WHITE, YELLOW, Canvas
from symbols import CLEAR, SIZE, program_icon


def _diskette(canvas, left, top, size):
    """A 3.5-inch diskette: navy case, silver shutter, white label."""
    right, bottom = left + size, top + size
    canvas.fill_rect(left, top, right, bottom, BLACK)
    canvas.fill_rect(left + 1, top + 1, right - 1, bottom - 1, NAVY)
    canvas.set(right - 2, top + 1, BLACK)
    shutter_left = left + size * 5 // 16
    shutter_right = right - size * 4 // 16
    canvas.fill_rect(shutter_left, top + 1, shutter_right, top + size * 6 // 16, SILVER)
    canvas.fill_rect(shutter_left + size * 3 // 16, top + 2, shutter_left + size * 5 // 16,
                     top + size * 5 // 16, NAVY)
    canvas.fill_rect(left + size * 3 // 16, top + size * 8 // 16, right - size * 3 // 16, bottom - 1, WHITE)
    for y in range(top + size * 10 // 16, bottom - 2, 3):
        canvas.line(left + size * 4 // 16, y, right - size * 4 // 16 - 1, y, GREY)


def disk_icon():
    canvas = Canvas(SIZE, SIZE, CLEAR)
    _diskette(canvas, 2, 2, 28)
    return canvas


def installer_icon():
    """The program's locked page with a diskette in front of it: the program comes from the disk."""
    canvas = program_icon()
    _diskette(canvas, 0, 14, 18)
    # A yellow arrow from the diskette up into the page.
    canvas.polygon([(19, 12), (23, 8), (27, 12)], BLACK)
    canvas.polygon([(20, 11.5), (23, 9), (26, 11.5)], YELLOW)
    return canvas


def icons():
    """Icon name to canvas."""
    return {"1": installer_icon(), "Disk": disk_icon()}
