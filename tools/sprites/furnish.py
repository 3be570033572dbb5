"""Shared parts of the furniture: the furniture palette, boxes with shading, the finishing
outline and drop shadow, wardrobes (shut, open, someone inside) and televisions (off, static).

Furniture stands on a floor tile and is drawn over it, so every piece has a transparent ground,
a dark outline and a soft shadow to its lower right. Pieces against the top wall are seen from
the front; pieces against a side wall are drawn for the left wall and mirrored for the right.
Tall pieces against the top wall are 24 pixels high and reach up over the wall's face.
"""
from canvas import Canvas, rng

PALETTE = {
    "base": "ink",
    "%": [0, 0, 0, 0.35],
    "1": "#2e1c12", "2": "#4a2e1c", "3": "#6b4428", "4": "#8c5f38",
    "a": "#4a1e1e", "b": "#6e2c28", "c": "#8e4038",
    "v": "#8e8a80", "w": "#b8b4aa", "W": "#e2ded4",
    "r": "#1f2a40", "p": "#2f3d5a", "q": "#45587c",
    "z": "#3e3e44", "y": "#7e7e86", "Y": "#c4c4ca",
    "g": "#a8874a", "G": "#e8cc80",
    "o": "#b8884a", "O": "#e6c98a", "L": "#fff0b8", "l": "#f0c060",
    "s": "#18221e", "S": "#34463f", "e": "#dfe4df", "E": "#8f968f", "f": "#474d47",
    "I": "#9aa39d", "i": "#cdd5cf", "j": "#eef3ef",
    "u": "#4e6f7a", "U": "#8fb4bc",
    "x": [0.72, 0.86, 0.92, 0.3], "X": [0.9, 0.96, 1.0, 0.6],
    "R": "#6a2626", "T": "#a8844a", "Q": "#3a1818",
    "P": "#d8ccb0",
    "H": "#141010", "h": "#2c211c", "A": "#6e655f",
    "M": "#3b3a1e", "N": "#6f6c3b",
    "C": "#2e4a3a", "D": "#41664f",
}

# Recolours that turn a piece into another material.
CREAM_WOOD = {"1": "#8a8272", "2": "#b2aa98", "3": "#d2cbb8", "4": "#ece6d6"}
CHARRED = {"1": "#0e0a08", "2": "#1c1410", "3": "#2e221b", "4": "#43332a",
           "a": "#1a1212", "b": "#2a1e1c", "c": "#3a2a26", "w": "#4a4440", "W": "#6a625c",
           "v": "#2e2a28", "p": "#1c1a1e", "q": "#2a282c", "r": "#121014"}
GRIMY = {"i": "#b3b596", "I": "#7e8266", "j": "#d0d1b4", "u": "#4a5034", "U": "#6b7047"}
PALE = {"1": "#4a4650", "2": "#6a6470", "3": "#8c8692", "4": "#aaa4ae"}


def box(c, x0, y0, x1, y1, fill, light=None, dark=None):
    c.rect(x0, y0, x1, y1, fill)
    if light:
        c.hline(x0, x1, y0, light)
    if dark:
        c.hline(x0, x1, y1, dark)


def finish(c, shadow=True):
    """Outline the drawing and lay its shadow down and to the right."""
    c.outline("K")
    if shadow:
        marks = []
        for y in range(c.h):
            for x in range(c.w):
                if c.get(x, y) != "." and c.get(x + 1, y + 1) == ".":
                    marks.append((x + 1, y + 1))
        for x, y in marks:
            c.set(x, y, "%")
    return c


def wardrobe_top(state="shut", handles="g"):
    """A tall two-door wardrobe against the top wall, 16 x 24."""
    c = Canvas(16, 24)
    box(c, 1, 1, 14, 22, "2")
    c.hline(1, 14, 1, "4")
    c.hline(1, 14, 2, "3")
    c.hline(1, 14, 3, "1")
    c.hline(1, 14, 21, "1")
    c.set(2, 22, "1")
    c.set(13, 22, "1")
    c.hline(3, 12, 22, ".")
    if state == "open":
        c.rect(2, 4, 13, 20, "k")
        c.hline(3, 12, 5, "y")  # the rail
        for x, col in ((4, "p"), (6, "b"), (9, "C"), (11, "w")):
            c.set(x, 6, "y")
            c.rect(x - 1, 7, x, 14 + (x % 3), col)
        c.vline(1, 4, 20, "3")  # doors swung out, seen on edge
        c.vline(14, 4, 20, "1")
        c.vline(0, 5, 19, "4")
        c.vline(15, 5, 19, "2")
        return c
    for x0, x1 in ((2, 7), (8, 13)):
        box(c, x0, 4, x1, 20, "3")
        c.vline(x0, 4, 20, "4")
        c.vline(x1, 4, 20, "2")
        box(c, x0 + 1, 6, x1 - 1, 11, "3")
        c.frame(x0 + 1, 6, x1 - 1, 11, "2")
        c.frame(x0 + 1, 13, x1 - 1, 18, "2")
        c.hline(x0 + 2, x1 - 2, 6, "4")
        c.hline(x0 + 2, x1 - 2, 13, "4")
    c.set(7, 12, handles)
    c.set(8, 12, handles)
    if state == "occupied":
        c.vline(7, 5, 19, "k")  # the doors pulled nearly shut from inside
        c.vline(8, 5, 19, "K")
        c.set(7, 10, "W")
        c.set(8, 10, "W")
        c.set(7, 12, "g")
    return c


def wardrobe_left(state="shut", handles="g"):
    """A wardrobe against the left wall, its doors facing right; 16 x 16."""
    c = Canvas(16, 16)
    box(c, 1, 0, 10, 11, "3")  # top
    c.hline(1, 10, 0, "4")
    for y in (3, 7):
        c.hline(2, 9, y, "2")
    c.rect(1, 12, 10, 14, "2")  # front face
    c.hline(1, 10, 12, "1")
    c.set(1, 15, "1")
    c.set(10, 15, "1")
    if state == "open":
        c.rect(11, 1, 13, 14, "k")
        c.rect(14, 0, 14, 6, "4")
        c.rect(14, 9, 14, 15, "4")
        for y, col in ((3, "p"), (6, "b"), (10, "w")):
            c.rect(12, y, 13, y + 1, col)
        return c
    c.rect(11, 1, 13, 14, "3")
    c.vline(11, 1, 14, "4")
    c.hline(11, 13, 7, "1")
    c.vline(13, 1, 14, "2")
    c.set(12, 6, handles)
    c.set(12, 8, handles)
    if state == "occupied":
        c.hline(11, 13, 7, "K")
        c.hline(11, 13, 8, "k")
        c.set(12, 7, "W")
        c.set(13, 7, "W")
    return c


def crt(c, x0, y0, w, h, casing=("z", "y"), on=None):
    """A small tube television, face on. `on`: the static frame number, or None when off."""
    dark, light = casing
    box(c, x0, y0, x0 + w - 1, y0 + h - 1, light)
    c.hline(x0, x0 + w - 1, y0 + h - 1, dark)
    c.vline(x0 + w - 1, y0, y0 + h - 1, dark)
    sx1 = x0 + w - 4
    c.rect(x0 + 1, y0 + 1, sx1, y0 + h - 2, "s")
    c.set(x0 + 1, y0 + 1, "S")
    c.set(x0 + 2, y0 + 1, "S")
    c.set(x0 + 1, y0 + 2, "S")
    c.set(x0 + w - 2, y0 + 1, "K")
    c.set(x0 + w - 2, y0 + 3, "K")
    c.set(x0 + w - 2, y0 + h - 2, "g")
    if on is not None:
        r = rng("static", on)
        for y in range(y0 + 1, y0 + h - 1):
            band = r.random() < 0.25
            for x in range(x0 + 1, sx1 + 1):
                v = r.random()
                c.set(x, y, "e" if v < (0.55 if band else 0.3) else ("E" if v < 0.75 else "f"))
        c.set(x0 + w - 2, y0 + h - 2, "l")


def static_frames(lib, name, draw, palette, pivot=None):
    """A television piece: off, then three frames of static, all on one pivot so the set does
    not jump as it is switched."""
    lib.draw(name, draw(None), palette, pivot=pivot)
    for n in (1, 2, 3):
        lib.draw(f"{name}On{n}", draw(n), palette, pivot=pivot)
