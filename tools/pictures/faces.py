"""Faces of the numbered push buttons: picture number = button number + k x 1000.

k = 1 normal, 3 pressed, 5 focused (the VGA faces); 2, 4 and 6 would be the
EGA faces of the same states, which this program never needs. A face is what
the button shows inside its frame: the window system draws the frame, the
bevel and the pressed shift around it, so the pressed face equals the normal
one and the focused face adds the dotted focus rectangle.
"""

from canvas import BLACK, GREY, NAVY, SILVER, WHITE, Canvas, art_size
import pictograms as art
import pixel_font

HEIGHT = 17
GAP = 3
PADDING = 3

# Button number, group (buttons of one group share one width), and what the face shows
# from left to right: pictograms and labels ("&" marks the mnemonic letter).
BUTTONS = [
    (207, "main", [art.FILES, "&Select Files"]),
    (201, "main", [art.LOCK_CLOSED, "&Encrypt"]),
    (200, "main", [art.LOCK_OPEN, "De&Crypt"]),
    (204, "main", [art.BIN, "&Wipe"]),
    (202, "main", [art.CHECKLIST, "Set&up"]),
    (214, "main", [art.DOOR, "E&xit"]),
    (206, "save", [art.DISK, "&Save"]),
    (227, "save", [art.DISK, "&Save"]),
    (205, "password", [art.KEY, "&Make Key"]),
    (226, "password", [art.KEY, "&Default"]),
    (228, "password", [art.EYE, "&Ansicht"]),
    (216, "mask", [art.TRIANGLE_DOWN]),
    (218, "selection", ["S&tart Dir", art.ARROW_RIGHT]),
    (210, "selection", [art.ARROW_LEFT, "&Select Alle"]),
    (211, "selection", [art.ARROW_LEFT, "&DeSel. Alle"]),
    (215, "selection", ["&Rekursiv", art.ARROW_RIGHT]),
    (212, "selection", [art.ARROW_DOWN, "&Update", art.ARROW_DOWN]),
    (209, "remove", [art.CROSS, "&Entfernen"]),
    (208, "remove", [art.CROSS, "Entfernen &Alle"]),
    (221, "chooser", [art.ARROW_DOWN, "&Markierte"]),
    (219, "chooser", [art.ARROW_DOWN, "&Alles", art.ARROW_DOWN]),
    (220, "chooser", [art.ARROW_UP, "All&es", art.ARROW_UP]),
    (222, "chooser", ["Mar&kierte", art.ARROW_UP]),
]

NORMAL, PRESSED, FOCUSED = 1, 3, 5


def _item_size(item):
    if isinstance(item, str):
        return pixel_font.text_width(pixel_font.parse_label(item)[0]), pixel_font.HEIGHT
    return art_size(item)


def _content_width(items):
    return sum(_item_size(item)[0] for item in items) + GAP * (len(items) - 1)


def face(items, width, state):
    canvas = Canvas(width, HEIGHT, SILVER)
    content = _content_width(items)
    left = (width - content) // 2
    x = left
    for item in items:
        item_width, item_height = _item_size(item)
        if isinstance(item, str):
            pixel_font.draw_text(canvas, x, (HEIGHT - 7) // 2, item, BLACK)
        else:
            canvas.art(x, (HEIGHT - item_height) // 2, item)
        x += item_width + GAP
    if state == FOCUSED:
        canvas.dotted_frame(left - 2, 0, left + content + 2, HEIGHT, BLACK)
    return canvas


def decoration():
    """The 99 x 20 strip in the corner of the file selection dialog (picture 1500)."""
    canvas = Canvas(99, 20, SILVER)
    canvas.line(0, 0, 98, 0, GREY)
    canvas.line(0, 0, 0, 19, GREY)
    canvas.line(0, 19, 98, 19, WHITE)
    canvas.line(98, 0, 98, 19, WHITE)
    canvas.art(6, 4, art.LOCK_CLOSED[1:])
    pixel_font.draw_text(canvas, 24, 6, "Vorlex 2.0", NAVY)
    return canvas


def pictures():
    widths = {}
    for _, group, items in BUTTONS:
        widths[group] = max(widths.get(group, 0), _content_width(items) + 2 * PADDING)
    result = {}
    for number, group, items in BUTTONS:
        for k in (NORMAL, PRESSED, FOCUSED):
            result[number + k * 1000] = face(items, widths[group], k)
    for k in (NORMAL, PRESSED, FOCUSED):
        result[500 + k * 1000] = decoration()
    return result
