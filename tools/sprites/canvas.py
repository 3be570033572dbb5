"""A character grid to draw sprites on: one palette character a pixel, row 0 at the top.

The authoring scripts draw every sprite on a Canvas and hand its rows to the library writer; the
game only ever sees the rows. Drawing calls clip at the edges, so shapes may overhang freely.
"""
import random
import zlib


def art(block):
    """Rows from a triple-quoted block: blank first/last lines and common indentation dropped."""
    lines = block.split("\n")
    while lines and not lines[0].strip():
        lines.pop(0)
    while lines and not lines[-1].strip():
        lines.pop()
    indent = min(len(l) - len(l.lstrip()) for l in lines if l.strip())
    rows = [l[indent:] for l in lines]
    width = max(len(r) for r in rows)
    return [r.ljust(width, ".") for r in rows]


def rng(*key):
    """A generator seeded from a name, so re-running the tool draws the same noise."""
    return random.Random(zlib.crc32("/".join(str(k) for k in key).encode()))


class Canvas:
    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.g = [[fill] * w for _ in range(h)]

    @staticmethod
    def of(rows):
        c = Canvas(len(rows[0]), len(rows))
        for y, r in enumerate(rows):
            c.g[y] = list(r)
        return c

    def copy(self):
        c = Canvas(self.w, self.h)
        c.g = [list(r) for r in self.g]
        return c

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y, default="."):
        return self.g[y][x] if self.inside(x, y) else default

    def set(self, x, y, ch):
        if ch is not None and self.inside(x, y):
            self.g[y][x] = ch

    def rect(self, x0, y0, x1, y1, ch):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.set(x, y, ch)

    def frame(self, x0, y0, x1, y1, ch):
        self.hline(x0, x1, y0, ch)
        self.hline(x0, x1, y1, ch)
        self.vline(x0, y0, y1, ch)
        self.vline(x1, y0, y1, ch)

    def hline(self, x0, x1, y, ch):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, ch)

    def vline(self, x, y0, y1, ch):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, ch)

    def line(self, x0, y0, x1, y1, ch):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, ch)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, ch, edge=None):
        """Filled ellipse centred on (cx, cy) (half pixels allowed); `edge` rims it."""
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                d = dx * dx + dy * dy
                if d <= 1:
                    self.set(x, y, ch)
        if edge:
            self.rim(lambda c: c == ch, edge)

    def rim(self, is_shape, ch):
        """Paints `ch` on shape pixels that touch a non-shape pixel (4-neighbours)."""
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if not is_shape(self.g[y][x]):
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    if not is_shape(self.get(x + dx, y + dy, ".")):
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.g[y][x] = ch

    def outline(self, ch, solid=lambda c: c != "."):
        """Paints `ch` on empty pixels next to the drawing (4-neighbours): a hard outline."""
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if solid(self.g[y][x]):
                    continue
                if any(solid(self.get(x + dx, y + dy)) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    marks.append((x, y))
        for x, y in marks:
            self.g[y][x] = ch

    def blit(self, rows, x=0, y=0, skip="."):
        if isinstance(rows, str):
            rows = art(rows)
        for j, r in enumerate(rows):
            for i, ch in enumerate(r):
                if ch != skip:
                    self.set(x + i, y + j, ch)

    def paste(self, other, x=0, y=0, skip="."):
        self.blit(other.rows(), x, y, skip)

    def replace(self, mapping, region=None):
        x0, y0, x1, y1 = region or (0, 0, self.w - 1, self.h - 1)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if self.inside(x, y) and self.g[y][x] in mapping:
                    self.g[y][x] = mapping[self.g[y][x]]

    def speckle(self, r, chance, ch, region=None, on=None):
        """Scatters `ch` over the region (optionally only over characters in `on`)."""
        x0, y0, x1, y1 = region or (0, 0, self.w - 1, self.h - 1)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if not self.inside(x, y):
                    continue
                if on is not None and self.g[y][x] not in on:
                    continue
                if r.random() < chance:
                    self.g[y][x] = ch

    def flipx(self):
        c = self.copy()
        c.g = [list(reversed(r)) for r in c.g]
        return c

    def flipy(self):
        c = self.copy()
        c.g = list(reversed(c.g))
        return c

    def rows(self):
        return ["".join(r) for r in self.g]

    def chars(self):
        return {ch for r in self.g for ch in r}
