"""Line charts on logarithmic axes written as PNG files with Python's standard library only.

A small RGB canvas (lines, dashes, markers, rectangles), a 5x7 bitmap font with descenders for
the labels, and log_chart(), which lays out panels that share their axes and a legend below.
"""
import math
import struct
import zlib

# Glyphs of 5 columns: 7 rows from the cap line down to the baseline, 2 more for descenders.
_GLYPHS = {
    " ": "00000 00000 00000 00000 00000 00000 00000",
    "0": "01110 10001 10011 10101 11001 10001 01110",
    "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111",
    "3": "11111 00010 00100 00010 00001 10001 01110",
    "4": "00010 00110 01010 10010 11111 00010 00010",
    "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110",
    "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110",
    "9": "01110 10001 10001 01111 00001 00010 01100",
    "A": "01110 10001 10001 11111 10001 10001 10001",
    "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110",
    "D": "11100 10010 10001 10001 10001 10010 11100",
    "E": "11111 10000 10000 11110 10000 10000 11111",
    "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111",
    "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110",
    "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001",
    "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001",
    "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110",
    "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101",
    "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110",
    "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110",
    "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010",
    "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 10001 01010 00100 00100 00100",
    "Z": "11111 00001 00010 00100 01000 10000 11111",
    "a": "00000 00000 01110 00001 01111 10001 01111",
    "b": "10000 10000 10110 11001 10001 10001 11110",
    "c": "00000 00000 01110 10000 10000 10001 01110",
    "d": "00001 00001 01101 10011 10001 10001 01111",
    "e": "00000 00000 01110 10001 11111 10000 01110",
    "f": "00110 01001 01000 11100 01000 01000 01000",
    "g": "00000 00000 01111 10001 10001 01111 00001 10001 01110",
    "h": "10000 10000 10110 11001 10001 10001 10001",
    "i": "00100 00000 01100 00100 00100 00100 01110",
    "j": "00010 00000 00110 00010 00010 00010 00010 10010 01100",
    "k": "10000 10000 10010 10100 11000 10100 10010",
    "l": "01100 00100 00100 00100 00100 00100 01110",
    "m": "00000 00000 11010 10101 10101 10101 10101",
    "n": "00000 00000 10110 11001 10001 10001 10001",
    "o": "00000 00000 01110 10001 10001 10001 01110",
    "p": "00000 00000 11110 10001 10001 11110 10000 10000 10000",
    "q": "00000 00000 01111 10001 10001 01111 00001 00001 00001",
    "r": "00000 00000 10110 11001 10000 10000 10000",
    "s": "00000 00000 01111 10000 01110 00001 11110",
    "t": "01000 01000 11100 01000 01000 01001 00110",
    "u": "00000 00000 10001 10001 10001 10011 01101",
    "v": "00000 00000 10001 10001 10001 01010 00100",
    "w": "00000 00000 10001 10001 10101 10101 01010",
    "x": "00000 00000 10001 01010 00100 01010 10001",
    "y": "00000 00000 10001 10001 10001 01111 00001 10001 01110",
    "z": "00000 00000 11111 00010 00100 01000 11111",
    ".": "00000 00000 00000 00000 00000 01100 01100",
    ",": "00000 00000 00000 00000 00000 01100 00100 01000",
    ":": "00000 01100 01100 00000 01100 01100 00000",
    "-": "00000 00000 00000 11111 00000 00000 00000",
    "+": "00000 00100 00100 11111 00100 00100 00000",
    "=": "00000 00000 11111 00000 11111 00000 00000",
    ">": "01000 00100 00010 00001 00010 00100 01000",
    "<": "00010 00100 01000 10000 01000 00100 00010",
    "/": "00000 00001 00010 00100 01000 10000 00000",
    "(": "00010 00100 01000 01000 01000 00100 00010",
    ")": "01000 00100 00010 00010 00010 00100 01000",
    "[": "01110 01000 01000 01000 01000 01000 01110",
    "]": "01110 00010 00010 00010 00010 00010 01110",
    "%": "11000 11001 00010 00100 01000 10011 00011",
    "'": "01100 00100 01000 00000 00000 00000 00000",
    "_": "00000 00000 00000 00000 00000 00000 11111",
    "^": "00100 01010 10001 00000 00000 00000 00000",
    "*": "00000 00100 10101 01110 10101 00100 00000",
    "?": "01110 10001 00001 00010 00100 00000 00100",
}
_UNKNOWN = "11111 10001 10001 10001 10001 10001 11111"
GLYPH_WIDTH, GLYPH_ROWS, ADVANCE = 5, 9, 6

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
GRID, FRAME, MARK = (225, 225, 225), (90, 90, 90), (150, 150, 150)


class Canvas:
    def __init__(self, width, height, background=WHITE):
        self.width, self.height = width, height
        self.pixels = bytearray(bytes(background) * (width * height))

    def dot(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            at = 3 * (y * self.width + x)
            self.pixels[at:at + 3] = bytes(color)

    def fill(self, x0, y0, x1, y1, color):
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.dot(x, y, color)

    def line(self, x0, y0, x1, y1, color, width=1, dash=0):
        """A line of `width` pixels; with dash, on and off runs of that many pixels."""
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        half = (width - 1) // 2
        for i in range(steps + 1):
            if dash and (i // dash) % 2:
                continue
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.fill(x - half, y - half, x - half + width - 1, y - half + width - 1, color)

    def marker(self, x, y, color, shape, size=4):
        if shape == "square":
            self.fill(x - size, y - size, x + size, y + size, color)
        elif shape == "diamond":
            for dy in range(-size - 1, size + 2):
                span = size + 1 - abs(dy)
                self.fill(x - span, y + dy, x + span, y + dy, color)
        else:  # disc
            for dy in range(-size, size + 1):
                span = int(math.sqrt(size * size + size - dy * dy))
                self.fill(x - span, y + dy, x + span, y + dy, color)

    def text(self, x, y, text, color=BLACK, scale=2):
        """Text whose cap line is at y."""
        for char in text:
            rows = _GLYPHS.get(char, _UNKNOWN).split()
            for r, row in enumerate(rows):
                for c, bit in enumerate(row):
                    if bit == "1":
                        self.fill(x + c * scale, y + r * scale, x + (c + 1) * scale - 1,
                                  y + (r + 1) * scale - 1, color)
            x += ADVANCE * scale

    def png(self):
        rows = b"".join(b"\0" + bytes(self.pixels[3 * self.width * y:3 * self.width * (y + 1)])
                        for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def text_width(text, scale=2):
    return len(text) * ADVANCE * scale - scale


def log_ticks(low, high):
    """1, 2, 5 times powers of ten within [low, high]."""
    ticks = []
    for power in range(math.floor(math.log10(low)) - 1, math.ceil(math.log10(high)) + 1):
        for step in (1, 2, 5):
            value = step * 10.0 ** power
            if low <= value <= high:
                ticks.append(value)
    return ticks


def tick_text(value):
    return ("%g" % value) if value < 1e4 else "%.0e" % value


def log_chart(path, title, panels, x_ticks, x_label, y_label, marks=(), width=1500, height=900):
    """Writes a PNG of side-by-side panels on shared logarithmic axes.

    panels: [(panel title, [series])], a series being dict(label, color, points [(x, y)],
    shape, width, dash); the legend lists the series of the first panel. x_ticks: [(x, text)];
    marks: [(x, text)] drawn as dashed vertical lines (cache sizes).
    """
    canvas = Canvas(width, height)
    xs = [x for x, _ in x_ticks]
    ys = [y for _, series in panels for s in series for _, y in s["points"] if y > 0]
    x_low, x_high = min(xs) / 1.3, max(xs) * 1.3
    y_low = min(ys) / 1.4
    y_high = max(ys) * 1.4
    first = panels[0][1]
    legend_rows = (len(first) + 1) // 2
    left, right, top = 110, 30, 110
    bottom = height - 110 - legend_rows * 30
    gap = 60
    panel_width = (width - left - right - gap * (len(panels) - 1)) // len(panels)
    canvas.text((width - text_width(title, 3)) // 2, 20, title, scale=3)

    def to_x(x0, x):
        return round(x0 + (math.log(x) - math.log(x_low)) /
                     (math.log(x_high) - math.log(x_low)) * (panel_width - 1))

    def to_y(y):
        return round(bottom - (math.log(y) - math.log(y_low)) /
                     (math.log(y_high) - math.log(y_low)) * (bottom - top))

    for index, (panel_title, series) in enumerate(panels):
        x0 = left + index * (panel_width + gap)
        x1 = x0 + panel_width - 1
        canvas.text(x0 + (panel_width - text_width(panel_title)) // 2, top - 30, panel_title)
        for y in log_ticks(y_low, y_high):
            canvas.line(x0, to_y(y), x1, to_y(y), GRID)
            label = tick_text(y)
            canvas.text(x0 - 10 - text_width(label), to_y(y) - 7, label)
        for x, label in x_ticks:
            canvas.line(to_x(x0, x), top, to_x(x0, x), bottom, GRID)
            canvas.text(to_x(x0, x) - text_width(label) // 2, bottom + 10, label)
        for x, label in marks:
            canvas.line(to_x(x0, x), top, to_x(x0, x), bottom, MARK, width=2, dash=6)
            canvas.text(to_x(x0, x) + 5, top + 6, label, MARK)
        for s in series:
            points = [(to_x(x0, x), to_y(y)) for x, y in s["points"] if y > 0]
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                canvas.line(ax, ay, bx, by, s["color"], s.get("width", 3), s.get("dash", 0))
            for px, py in points:
                canvas.marker(px, py, s["color"], s.get("shape", "disc"))
        canvas.line(x0, top, x1, top, FRAME)
        canvas.line(x0, bottom, x1, bottom, FRAME)
        canvas.line(x0, top, x0, bottom, FRAME)
        canvas.line(x1, top, x1, bottom, FRAME)
        canvas.text(x0 + (panel_width - text_width(x_label)) // 2, bottom + 40, x_label)
    # The y label, written level above the first panel's axis labels.
    canvas.text(10, top - 30, y_label)
    legend_top = bottom + 80
    column = (width - 2 * left) // 2
    for i, s in enumerate(first):
        x = left + (i % 2) * column
        y = legend_top + (i // 2) * 30
        canvas.line(x, y + 7, x + 50, y + 7, s["color"], s.get("width", 3), s.get("dash", 0))
        canvas.marker(x + 25, y + 7, s["color"], s.get("shape", "disc"))
        canvas.text(x + 65, y, s["label"])
    with open(path, "wb") as f:
        f.write(canvas.png())
