"""Floors of every room kind, each with its numbered variants.

Every floor tile repeats seamlessly with itself and its variants; a variant keeps the base
pattern and adds one thing a player may notice (a knot, a crack, a stain).
"""
from canvas import Canvas, rng


def planks(kind, seed, joints=(5, None, 11, None)):
    """Boards running across, four pixels wide, their end joints staggered; long grain."""
    r = rng("planks", kind, seed)
    c = Canvas(16, 16, "f")
    for i, jx in enumerate(joints):
        y0 = i * 4
        c.hline(0, 15, y0 + 3, "e")
        if jx is not None:
            c.vline(jx, y0, y0 + 2, "e")
            c.vline((jx + 1) % 16, y0, y0 + 1, "h")
        gy = y0 + 1 + r.randint(0, 1)
        gx = r.randint(0, 15)
        for k in range(r.randint(5, 9)):
            if c.get((gx + k) % 16, gy) == "f":
                c.set((gx + k) % 16, gy, "g")
        for x in range(16):
            if c.get(x, y0 + 2) == "f" and r.random() < 0.3:
                c.set(x, y0 + 2, "g")
            if c.get(x, y0) == "f" and r.random() < 0.15:
                c.set(x, y0, "h")
    return c


def floor_hallway(variant):
    c = planks("hallway", "base")
    r = rng("hall", variant)
    if variant == 1:  # a knot hole
        c.rect(6, 5, 8, 6, "g")
        c.set(7, 5, "e")
        c.set(7, 6, "e")
        c.set(6, 5, "j")
    elif variant == 2:  # a loose board, nails lifted
        c.rect(0, 8, 15, 10, "h")
        c.hline(0, 15, 10, "g")
        for x in (1, 7, 14):
            c.set(x, 9, "Y")
        c.set(15, 11, "e")
    elif variant == 3:  # a long scratch and a dark stain
        c.line(1, 13, 13, 1, "j")
        c.ellipse(10.5, 10.5, 3.2, 2.2, "s")
        c.speckle(r, 0.4, "g", (7, 8, 14, 13), on="s")
    return c


def tiles(kind, seed, size=8):
    """Square floor tiles with grout, alternating light and pale."""
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            tx, ty = x // size, y // size
            lx, ly = x % size, y % size
            if lx == size - 1 or ly == size - 1:
                ch = "e"
            elif lx == 0 or ly == 0:
                ch = "h"
            elif lx == size - 2 or ly == size - 2:
                ch = "g"
            else:
                ch = "f" if (tx + ty) % 2 else "h"
                if ch == "h" and (lx + ly) % 5 == 0:
                    ch = "f"
            c.set(x, y, ch)
    return c


def floor_bathroom(variant, haunted=False):
    c = tiles("bathroom", "base")
    r = rng("bath", variant, haunted)
    if variant == 1:  # a cracked tile
        c.line(9, 1, 11, 3, "e")
        c.line(11, 3, 10, 6, "e")
        c.line(11, 3, 14, 4, "e")
    elif variant == 2:  # a drain grate
        c.ellipse(8, 8, 3, 3, "y")
        c.ellipse(8, 8, 2, 2, "K")
        c.set(7, 8, "y")
        c.set(9, 8, "y")
        c.set(8, 7, "y")
        c.set(8, 9, "y")
        c.set(6, 6, "Y")
    elif variant == 3:  # mould in the grout and a ring stain
        c.speckle(r, 0.5, "j", (0, 7, 15, 7))
        c.speckle(r, 0.5, "j", (7, 0, 7, 15))
        c.ellipse(12, 12, 2.6, 2.0, "j")
        c.ellipse(12, 12, 1.6, 1.0, "f")
    if haunted:
        c.speckle(r, 0.6, "s", (0, 7, 15, 7), on="e")
        c.speckle(r, 0.6, "s", (7, 0, 7, 15), on="e")
        c.speckle(r, 0.5, "s", (0, 15, 15, 15), on="e")
        c.speckle(r, 0.015, "S", on="fh")
        if variant == 1:  # blood trail
            for x, y in ((2, 12), (3, 12), (3, 11), (5, 10), (6, 10), (8, 9), (9, 8)):
                c.set(x, y, "B")
        elif variant == 2:  # hair caught in the drain
            c.line(7, 7, 3, 12, "K")
            c.line(8, 8, 5, 14, "K")
            c.line(9, 7, 12, 12, "K")
        elif variant == 3:  # black mould creeping from a corner
            c.ellipse(1, 1, 5, 4, "s")
            c.ellipse(0.5, 0.5, 3, 2.5, "K")
            c.speckle(r, 0.2, "S", (0, 0, 6, 5), on="s")
    return c


def carpet(kind, seed):
    r = rng("carpet", kind, seed)
    c = Canvas(16, 16, "f")
    c.speckle(r, 0.18, "g")
    c.speckle(r, 0.12, "h")
    for cx, cy in ((4, 4), (12, 12)):  # a woven diamond every eight pixels
        for dx, dy in ((0, -2), (-2, 0), (2, 0), (0, 2), (-1, -1), (1, -1), (-1, 1), (1, 1)):
            c.set(cx + dx, cy + dy, "j")
        c.set(cx, cy, "e")
    for cx, cy in ((12, 4), (4, 12)):
        c.set(cx, cy, "j")
    return c


def floor_bedroom(variant, haunted=False):
    c = carpet("bedroom", "base")
    r = rng("bed", variant, haunted)
    if variant == 1:  # worn bald patch
        c.ellipse(9, 8, 4, 3, "h")
        c.speckle(r, 0.35, "j", (5, 5, 13, 11), on="h")
        c.speckle(r, 0.2, "e", (5, 5, 13, 11), on="h")
    elif variant == 2:  # a dropped button and a coin
        c.rect(3, 10, 4, 11, "K")
        c.set(3, 10, "y")
        c.ellipse(11.5, 5.5, 1.6, 1.1, "y")
        c.set(11, 5, "Y")
    elif variant == 3:  # a dark spilled stain
        c.ellipse(8, 9, 5, 3.5, "e")
        c.ellipse(7, 8.5, 3.5, 2.2, "g")
        c.speckle(r, 0.3, "e", (2, 5, 14, 13), on="g")
    if haunted:
        c.speckle(r, 0.07, "s")
        if variant == 1:  # scratch marks
            for i in range(4):
                c.line(3 + 2 * i, 2, 6 + 2 * i, 13, "s")
        elif variant == 2:  # a line of small bare footprints
            for fx, fy in ((3, 12), (7, 8), (11, 4)):
                c.rect(fx, fy, fx + 1, fy + 2, "s")
                c.set(fx, fy - 1, "s")
        elif variant == 3:
            c.ellipse(8, 8, 6, 4, "s")
            c.ellipse(8, 8, 3, 2, "B")
            c.set(12, 3, "B")
            c.set(3, 13, "B")
    return c


def floor_burned(variant):
    c = planks("burned", "base", joints=(3, None, 10, None))
    r = rng("burn", variant)
    c.speckle(r, 0.1, "e", on="fg")
    c.speckle(r, 0.06, "i", on="fgh")
    if variant == 1:  # ash heap
        c.ellipse(8, 9, 5, 3, "I")
        c.ellipse(8, 8.5, 3.5, 2, "i")
        c.speckle(r, 0.25, "I", (4, 6, 12, 11), on="i")
    elif variant == 2:  # embers still glowing in a crack
        c.line(2, 6, 13, 7, "e")
        for x, y in ((4, 6), (5, 6), (9, 7), (11, 7)):
            c.set(x, y, "j")
        c.set(5, 6, "J")
        c.set(9, 7, "J")
    elif variant == 3:  # a board burned through
        c.rect(5, 12, 12, 14, "K")
        c.hline(5, 12, 11, "e")
        c.set(5, 14, "e")
        c.set(12, 12, "e")
        c.set(8, 13, "j")
    return c


def floor_endroom(variant):
    c = planks("endroom", "base", joints=(None, 8, None, 2))
    r = rng("end", variant)
    c.speckle(r, 0.05, "j", on="fh")
    if variant == 1:  # morning light laid across the boards
        for y in range(16):
            for x in range(16):
                if 0 <= (x + y) - 10 < 6 and c.get(x, y) in "fgh":
                    c.set(x, y, "j" if c.get(x, y) != "g" else "h")
    elif variant == 2:  # soot footprints, walking out
        for fx, fy in ((4, 11), (9, 6)):
            c.rect(fx, fy, fx + 1, fy + 2, "e")
            c.set(fx, fy - 1, "g")
    return c


FLOORS = {
    "hallway": ("Floor", floor_hallway, 3),
    "bathroom": ("FloorBathroom", floor_bathroom, 3),
    "bedroom": ("FloorBedroom", floor_bedroom, 3),
    "burned": ("FloorBurnedroom", floor_burned, 3),
    "bathroomHaunted": ("FloorBathroomHaunted", lambda v: floor_bathroom(v, True), 3),
    "bedroomHaunted": ("FloorBedroomHaunted", lambda v: floor_bedroom(v, True), 3),
    "endroom": ("FloorEndroom", floor_endroom, 2),
}


def add_floors(lib, kind, palette):
    name, fn, count = FLOORS[kind]
    lib.draw(name, fn(0), palette)
    for v in range(1, count + 1):
        lib.draw(f"{name}{v}", fn(v), palette)
