"""A grid of palette indices with the few drawing operations the pictures need."""

import math

BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

# Letters of the little pixel drawings in the art tables; "." leaves the pixel alone.
ART_COLOURS = {
    "k": BLACK, "r": MAROON, "g": GREEN, "o": OLIVE, "n": NAVY, "p": PURPLE,
    "t": TEAL, "s": SILVER, "d": GREY, "R": RED, "G": LIME, "Y": YELLOW,
    "B": BLUE, "M": FUCHSIA, "C": AQUA, "w": WHITE,
}


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def fill_rect(self, left, top, right, bottom, colour):
        """Fills left..right-1, top..bottom-1."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.set(x, y, colour)

    def frame_rect(self, left, top, right, bottom, colour):
        self.line(left, top, right - 1, top, colour)
        self.line(left, bottom - 1, right - 1, bottom - 1, colour)
        self.line(left, top, left, bottom - 1, colour)
        self.line(right - 1, top, right - 1, bottom - 1, colour)

    def dotted_frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            if (x - left) % 2 == 0:
                self.set(x, top, colour)
                self.set(x, bottom - 1, colour)
        for y in range(top, bottom):
            if (y - top) % 2 == 0:
                self.set(left, y, colour)
                self.set(right - 1, y, colour)

    def line(self, x0, y0, x1, y1, colour, thickness=1):
        x0, y0, x1, y1 = round(x0), round(y0), round(x1), round(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        error = dx + dy
        while True:
            self._dot(x0, y0, colour, thickness)
            if x0 == x1 and y0 == y1:
                break
            doubled = 2 * error
            if doubled >= dy:
                error += dy
                x0 += sx
            if doubled <= dx:
                error += dx
                y0 += sy

    def _dot(self, x, y, colour, thickness):
        for oy in range(thickness):
            for ox in range(thickness):
                self.set(x + ox - (thickness - 1) // 2, y + oy - (thickness - 1) // 2, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(math.floor(cy - radius), math.ceil(cy + radius) + 1):
            for x in range(math.floor(cx - radius), math.ceil(cx + radius) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + 0.25:
                    self.set(x, y, colour)

    def polygon(self, points, colour):
        """Fills the polygon by the even-odd rule, sampling pixel centres."""
        ys = [y for _, y in points]
        for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
            centre = y + 0.5
            crossings = []
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya <= centre < yb) or (yb <= centre < ya):
                    crossings.append(xa + (centre - ya) * (xb - xa) / (yb - ya))
            crossings.sort()
            for left, right in zip(crossings[::2], crossings[1::2]):
                for x in range(math.ceil(left - 0.5), math.floor(right - 0.5) + 1):
                    self.set(x, y, colour)

    def art(self, left, top, rows):
        for y, row in enumerate(rows):
            for x, letter in enumerate(row):
                if letter != ".":
                    self.set(left + x, top + y, ART_COLOURS[letter])


def art_size(rows):
    return max(len(row) for row in rows), len(rows)
