"""The pictures of the message dialogs and the program's icons."""

from canvas import (BLACK, BLUE, FUCHSIA, GREY, NAVY, OLIVE, SILVER, WHITE, YELLOW,
                    Canvas)
import pixel_font

SIZE = 32
# Icons are drawn on this colour, which the PNG marks as see-through.
CLEAR = FUCHSIA


def _big_glyph(canvas, left, top, character, colour, scale):
    rows = pixel_font.GLYPHS[character]
    for y, row in enumerate(rows):
        for x, bit in enumerate(row):
            if bit == "#":
                canvas.fill_rect(left + x * scale, top + y * scale,
                                 left + (x + 1) * scale, top + (y + 1) * scale, colour)


def warning(density=1):
    canvas = Canvas(SIZE * density, SIZE * density, SILVER)
    d = density
    outline = [(16 * d, 1 * d), (31 * d, 29 * d), (1 * d, 29 * d)]
    canvas.polygon([(x + d, y + d) for x, y in outline], GREY)
    canvas.polygon(outline, BLACK)
    canvas.polygon([(16 * d, 4.5 * d), (28.2 * d, 27.5 * d), (3.8 * d, 27.5 * d)], YELLOW)
    _big_glyph(canvas, 15 * d, 10 * d, "!", BLACK, 2 * d)
    return canvas


def _round_sign(character, size=SIZE, middle=15.5, radius=14, density=1):
    d = density
    canvas = Canvas(size * d, size * d, SILVER)
    centre_x = (middle + 0.5) * d - 0.5
    canvas.disc(centre_x + d, centre_x + d, radius * d, GREY)
    canvas.disc(centre_x, centre_x, radius * d, BLACK)
    canvas.disc(centre_x, centre_x, (radius - 1) * d, BLUE)
    rows = pixel_font.GLYPHS[character]
    centre = int(middle + 0.5)
    _big_glyph(canvas, (centre - len(rows[0])) * d, (centre - len(rows)) * d, character, WHITE, 2 * d)
    return canvas


def question(density=1):
    # Drawn at the size the question dialog shows it (12 x 12 dialog units), not shrunk from 32.
    return _round_sign("?", 21, 9.5, 9.2, density)


def information(density=1):
    return _round_sign("i", density=density)


def _page(canvas, left, top, right, bottom):
    fold = 7
    canvas.polygon([(left, top), (right - fold, top), (right, top + fold),
                    (right, bottom), (left, bottom)], BLACK)
    canvas.polygon([(left + 1, top + 1), (right - fold - 0.5, top + 1),
                    (right - 1, top + fold + 0.5), (right - 1, bottom - 1),
                    (left + 1, bottom - 1)], WHITE)
    canvas.line(right - fold, top, right - fold, top + fold, BLACK)
    canvas.line(right - fold, top + fold, right, top + fold, BLACK)


def program_icon():
    """A page of text locked with a padlock: the program encrypts files."""
    canvas = Canvas(SIZE, SIZE, CLEAR)
    _page(canvas, 3, 1, 24, 29)
    for y in range(10, 26, 3):
        canvas.line(6, y, 20, y, GREY)
    shackle = [(17, 16), (17, 10), (19, 7), (24, 7), (26, 10), (26, 16)]
    for start, end in zip(shackle, shackle[1:]):
        canvas.line(*start, *end, BLACK, 2)
    canvas.fill_rect(13, 16, 31, 31, BLACK)
    canvas.fill_rect(14, 17, 30, 30, YELLOW)
    canvas.line(14, 29, 29, 29, OLIVE)
    canvas.line(29, 17, 29, 29, OLIVE)
    canvas.fill_rect(21, 20, 23, 26, BLACK)
    canvas.fill_rect(20, 20, 24, 22, BLACK)
    return canvas


def file_icon():
    canvas = Canvas(SIZE, SIZE, CLEAR)
    _page(canvas, 5, 1, 27, 31)
    for y in range(11, 28, 3):
        canvas.line(8, y, 23, y, GREY)
    return canvas


def monogram_icon():
    """A round badge with the letter D, shown beside the program icon in the about dialog."""
    canvas = Canvas(SIZE, SIZE, CLEAR)
    canvas.disc(15.5, 15.5, 15, BLACK)
    canvas.disc(15.5, 15.5, 14, NAVY)
    canvas.disc(15.5, 15.5, 11, YELLOW)
    canvas.disc(15.5, 15.5, 10, NAVY)
    _big_glyph(canvas, 11, 9, "D", WHITE, 2)
    return canvas


def pictures():
    """Picture number to canvas: 901 warning, 902 question (drawn at the size it is shown), 904 information."""
    return {901: warning(), 902: question(), 904: information()}


def dense_pictures():
    """The same pictures with twice the pixels each way, for screens at scale factor 2: "N@2x"."""
    return {f"{number}@2x": draw(2) for number, draw in ((901, warning), (902, question), (904, information))}


def icons():
    """Icon name to canvas."""
    return {"VORLEX20": program_icon(), "D": monogram_icon(), "FILE": file_icon()}
