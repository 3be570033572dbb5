"""Walls, corners, doors and cut-through doors of every room kind.

The house is seen from above and a little from the front, so:
  - a top wall shows its face (wallpaper, tiles) under a thin cap, with a skirting at the floor;
  - a side wall shows its cap from above and a narrow strip of its face leaning into the room;
  - a bottom wall shows only its cap.
A door sits in the middle of its wall; "Open" looks show the slab swung away and the floor
running on into the dark beyond. "Hidden" doors are doorways freshly broken into a wall: the
room's own doorway with no casing, in a ragged band of chipped plaster and lath, shut on a rough
leaf of boards. Every door keeps to its tile and a side door keeps the wall's outer outline, so
the room's edge stays whole.

Tile geometry (16 x 16): top wall: cap rows 0-3 (lip at 3), face rows 4-13, skirting 14-15.
Left wall: cap x 0-8 (outline at 0), lip x 9, face x 10-13, skirting x 14-15.
Bottom wall: floor shadow row 0, lip row 1, cap rows 2-14, outline row 15.
"""
from canvas import Canvas, rng

FACE_TOP, FACE_ROWS = 4, 10
SIDE_FACE = (10, 11, 12, 13)
DARKER = {"q": "p", "p": "r", "r": "a", "o": "r", "s": "s", "S": "s", "B": "B", "u": "t"}


def _h(*k):
    return rng(*k).random()


# Face patterns: X runs along the wall, Y down its height (0 = under the cap).
def face_hallway(X, Y):
    if Y == 0:
        return "r"
    m = X % 8
    if m == 0:
        return "r"
    if m in (3, 5):
        return "q"
    if m == 4:
        return "o" if Y % 3 == 1 else "q"
    if (m in (1, 7)) and Y % 3 == 2:
        return "r" if _h("fade", X, Y) < 0.3 else "p"
    return "p"


def face_bathroom(X, Y):
    if Y == 0:
        return "r"
    if Y <= 3:
        return "p" if (X + Y) % 7 else "q"
    if Y == 4:
        return "o"
    if X % 4 == 3 or Y == 7:
        return "r"
    return "q" if (X % 4 == 0 or Y in (5, 8)) else "p"


def face_bedroom(X, Y):
    if Y == 0:
        return "r"
    if Y <= 5:
        # small flowers on a diamond lattice
        for cx, cy in ((3, 2), (7, 4), (11, 2), (15, 4)):
            if X % 16 == cx and Y == cy:
                return "o"
            if abs(X % 16 - cx) + abs(Y - cy) == 1:
                return "q"
        return "p"
    if Y == 6:
        return "u"
    if X % 8 == 0:
        return "a"
    return "q" if Y == 7 and X % 8 == 1 else "r"


def face_burned(X, Y):
    v = _h("burnface", X, Y)
    soot = 0.75 - Y * 0.06
    if v < soot * 0.35:
        return "a"
    if v < soot * 0.8:
        return "r"
    if v > 0.93:
        return "o"
    return "q" if v > 0.86 else "p"


def face_endroom(X, Y):
    if Y == 0:
        return "r"
    v = _h("endface", X, Y // 2)
    if X % 5 == 2 and v < 0.6:
        return "q"
    if v > 0.9:
        return "r"
    return "o" if (X + 2 * Y) % 13 == 0 else "p"


FACES = {
    "hallway": face_hallway, "bathroom": face_bathroom, "bedroom": face_bedroom,
    "burned": face_burned, "endroom": face_endroom,
    "bathroomHaunted": face_bathroom, "bedroomHaunted": face_bedroom,
}


def cap(kind, x, y):
    v = _h("cap", kind, x, y)
    dark = 0.3 if kind == "burned" else 0.12
    if v < dark:
        return "a"
    return "c" if v > 0.9 else "b"


def stains(kind, c, region, seed):
    """Haunted rooms: drips and mould over the face, a little blood."""
    if kind not in ("bathroomHaunted", "bedroomHaunted"):
        return
    r = rng("stain", kind, seed)
    x0, y0, x1, y1 = region
    for _ in range(2):
        x = r.randint(x0, x1)
        top = r.randint(y0, y0 + 2)
        for y in range(top, min(y1, top + r.randint(3, 7)) + 1):
            c.set(x, y, "s")
        c.set(x, top, "S")
    c.speckle(r, 0.06, "S", region, on="pqr")
    if kind == "bathroomHaunted" and r.random() < 0.5:
        x = r.randint(x0, x1)
        c.set(x, y1 - 1, "B")
        c.set(x, y1, "B")


def top_wall(kind, seed="TopWall"):
    c = Canvas(16, 16)
    face = FACES[kind]
    for x in range(16):
        c.set(x, 0, "K")
        c.set(x, 1, cap(kind, x, 1))
        c.set(x, 2, cap(kind, x, 2))
        c.set(x, 3, "a")
        for Y in range(FACE_ROWS):
            c.set(x, FACE_TOP + Y, face(x, Y))
        c.set(x, 14, "u")
        c.set(x, 15, "t")
    stains(kind, c, (0, FACE_TOP + 1, 15, 13), seed)
    return c


def left_wall(kind, seed="LeftWall"):
    c = Canvas(16, 16)
    face = FACES[kind]
    heights = (1, 3, 6, 8)
    for y in range(16):
        c.set(0, y, "K")
        for x in range(1, 9):
            c.set(x, y, cap(kind, x + 16, y))
        c.set(9, y, "a")
        for i, x in enumerate(SIDE_FACE):
            ch = face(y, heights[i])
            c.set(x, y, DARKER.get(ch, ch) if i == 0 else ch)
        c.set(14, y, "u")
        c.set(15, y, "t")
    stains(kind, c, (10, 0, 13, 15), seed)
    return c


def bot_wall(kind):
    c = Canvas(16, 16)
    for x in range(16):
        c.set(x, 0, "a")
        c.set(x, 1, "c")
        for y in range(2, 15):
            c.set(x, y, cap(kind, x, y + 16))
        c.set(x, 15, "K")
    return c


def top_left_corner(kind):
    top, left = top_wall(kind, "cornerTL"), left_wall(kind, "cornerTL")
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            if x == 0 or y == 0:
                ch = "K"
            elif x <= 8 or y <= 2:
                ch = cap(kind, x + 16, y) if x <= 8 else top.get(x, y)
            elif y == 3 or x == 9:
                ch = "a"
            elif (x - 10) >= (y - 4):
                ch = top.get(x, y)
            else:
                ch = left.get(x, y)
            c.set(x, y, ch)
    # the crease where the two faces meet
    for i in range(0, 12):
        if 10 + i <= 15:
            c.set(10 + i, 4 + i, "r" if c.get(10 + i, 4 + i) not in "ut" else "t")
    return c


def bot_left_corner(kind):
    left, bot = left_wall(kind, "cornerBL"), bot_wall(kind)
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            if x == 0 or y == 15:
                ch = "K"
            elif x <= 8:
                ch = left.get(x, y)
            else:
                ch = bot.get(x, y)
            c.set(x, y, ch)
    c.set(9, 0, "a")
    return c


# Doors. Each door is drawn over its wall; '.' keeps the wall.
def panel_slab(c, x0, y0, w, h, style):
    """A door leaf seen from the front, drawn into the rectangle (x0, y0, w, h)."""
    x1, y1 = x0 + w - 1, y0 + h - 1
    c.rect(x0, y0, x1, y1, "m")
    c.vline(x0, y0, y1, "n")
    c.vline(x1, y0, y1, "d")
    c.hline(x0, x1, y0, "n")
    if style in ("panel", "window", "number"):
        for px in (x0 + 1, x0 + w // 2 + 1):
            for py0, py1 in ((y0 + 2, y0 + h // 2 - 1), (y0 + h // 2 + 1, y1 - 1)):
                c.rect(px, py0, px + w // 2 - 3, py1, "m")
                c.vline(px, py0, py1, "d")
                c.hline(px, px + w // 2 - 3, py0, "d")
                c.hline(px, px + w // 2 - 3, py1, "n")
        if style == "window":
            c.rect(x0 + 1, y0 + 2, x1 - 1, y0 + h // 2 - 1, "w")
            c.vline(x0 + w // 2, y0 + 2, y0 + h // 2 - 1, "d")
            c.set(x0 + 1, y0 + 2, "W")
            c.set(x0 + 2, y0 + 3, "W")
        if style == "number":
            c.rect(x0 + w // 2 - 1, y0 + 3, x0 + w // 2, y0 + 4, "y")
            c.set(x0 + w // 2 - 1, y0 + 3, "Y")
    elif style == "planks":
        for x in range(x0 + 2, x1, 2):
            c.vline(x, y0 + 1, y1, "d")
        for y in (y0 + 2, y1 - 2):
            c.hline(x0, x1, y, "K")
            c.set(x0 + 1, y, "y")
    elif style == "glass":
        c.rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, "w")
        c.frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, "d")
        c.line(x0 + 2, y0 + 5, x1 - 3, y0 + 3, "W")
        c.line(x0 + 3, y1 - 3, x1 - 2, y1 - 6, "K")
    elif style == "peeling":
        r = rng("peel", x0, y0)
        c.speckle(r, 0.18, "d", (x0 + 1, y0 + 1, x1 - 1, y1), on="m")
        c.rect(x0 + 1, y0 + 2, x0 + 2, y0 + 3, "y")  # deadbolt
        for i in range(3):
            c.line(x0 + 2 + i, y1 - 4, x0 + 3 + i, y1 - 1, "K")
    if style != "planks":
        kx = x1 - 1
        c.set(kx, y0 + h // 2 + 1, "y")
        c.set(kx, y0 + h // 2, "Y")


def top_door(kind, style="panel", wall=None):
    c = (wall or top_wall(kind, "TopDoor")).copy()
    c.hline(3, 12, 4, "u")
    c.vline(3, 4, 15, "u")
    c.vline(12, 4, 15, "t")
    c.rect(4, 5, 11, 15, "m")
    panel_slab(c, 4, 5, 8, 10, style)
    c.hline(4, 11, 15, "d")
    return c


def top_door_open(kind, wall=None):
    """The doorway with its leaf swung away into the room beyond: the same casing as the shut
    door, the floor running in from this room and fading into the dark, the leaf seen on its
    edge against the hinge side. The floor is what tells it from a dark picture on the wall."""
    c = (wall or top_wall(kind, "TopDoor")).copy()
    c.hline(3, 12, 4, "u")
    c.vline(3, 4, 15, "u")
    c.vline(12, 4, 15, "t")
    c.rect(4, 5, 11, 15, "K")
    c.rect(4, 8, 11, 10, "k")
    for y, shade in ((11, "e"), (12, "g"), (13, "g"), (14, "f"), (15, "f")):
        c.hline(4, 11, y, shade)
    for x in (6, 9):  # the boards' joints, running away through the doorway
        c.vline(x, 12, 15, "e")
    c.set(6, 11, "k")
    c.set(9, 11, "k")
    # the leaf, swung away: its lit edge and its shadowed face against the hinge jamb
    c.vline(4, 5, 14, "n")
    c.vline(5, 6, 13, "m")
    c.set(5, 5, "d")
    c.set(5, 14, "d")
    c.set(5, 9, "y")
    return c


def bot_door(kind, open_=False, wall=None, threshold="g", style="panel"):
    """A door in the bottom wall. Shut, its leaf fills the doorway, tipped toward the room so
    it reads as a door; open, the doorway is a dim passage with the leaf swung against it."""
    c = (wall or bot_wall(kind)).copy()
    c.rect(4, 0, 11, 1, threshold)
    c.hline(4, 11, 0, "e")
    c.vline(3, 0, 15, "K")
    c.vline(12, 0, 15, "K")
    c.set(3, 0, "a")
    c.set(12, 0, "a")
    if not open_:
        c.hline(4, 11, 1, "d")
        panel_slab(c, 4, 2, 8, 13, style)
        c.hline(4, 11, 15, "K")
    else:
        c.rect(4, 2, 11, 15, "k")
        c.rect(5, 8, 10, 15, "K")
        c.rect(6, 2, 11, 5, "x")
        c.vline(4, 2, 13, "n")
        c.vline(5, 3, 13, "d")
    return c


def left_door(kind, open_=False, wall=None):
    """A doorway through a side wall, seen from above: a gap in the wall's top through which
    the threshold's floor shows, dimmer away from the room. The wall's outer outline stays, so
    the doorway ends at the room's edge like the wall beside it. Shut, the leaf's top lies in
    the gap and its face fills the wall's leaning strip; open, the leaf lies against the upper
    jamb and the floor runs through."""
    c = (wall or left_wall(kind, "LeftDoor")).copy()
    y0, y1 = 3, 12
    c.hline(1, 14, y0 - 1, "a")
    c.hline(1, 14, y1 + 1, "c")
    for x in range(1, 10):
        shade = "k" if x <= 1 else "e" if x <= 4 else "g"
        c.vline(x, y0, y1, shade)
    if not open_:
        c.vline(8, y0, y1, "n")
        c.vline(9, y0, y1, "d")
        c.rect(10, y0, 13, y1, "m")
        c.vline(10, y0, y1, "n")
        c.hline(10, 13, y0, "n")
        c.vline(11, y0 + 2, y0 + 3, "d")
        c.vline(11, y1 - 3, y1 - 2, "d")
        c.set(13, (y0 + y1) // 2, "y")
        c.set(13, (y0 + y1) // 2 - 1, "Y")
    else:
        c.rect(10, y0, 13, y1, "f")
        for y in (y0 + 3, y1 - 2):  # the boards' joints, running out through the doorway
            c.hline(2, 13, y, "e")
        c.hline(1, 9, y0, "n")
        c.hline(1, 9, y0 + 1, "d")
    c.vline(14, y0, y1, "u")
    c.vline(15, y0, y1, "t")
    return c


# Doors cut through a wall: the room's own doorway, shut on a rough leaf of boards or open, but
# with no casing: the wall round it is broken, plaster chipped off in a ragged band with the
# lath showing, cracks running off into the wall and rubble on the floor below.
def _break_round(c, r, cells, keep):
    """Chips the wall in a ragged band round `cells` (the doorway), leaving `keep` alone."""
    band = set()
    for x, y in cells:
        for dx in (-2, -1, 0, 1, 2):
            for dy in (-2, -1, 0, 1, 2):
                p = (x + dx, y + dy)
                if p not in cells and p not in keep and c.inside(*p):
                    if abs(dx) + abs(dy) <= 1 or r.random() < 0.35:
                        band.add(p)
    for x, y in sorted(band):
        c.set(x, y, "i" if r.random() < 0.3 else "I")
    return band


def _cracks(c, r, starts, keep, n=3):
    for _ in range(n):
        x, y = r.choice(starts)
        dx, dy = r.choice(((1, -1), (-1, -1), (1, 1), (-1, 1), (1, 0), (-1, 0)))
        for _ in range(r.randint(2, 4)):
            x, y = x + dx, y + (dy if r.random() < 0.7 else 0)
            if (x, y) in keep or not c.inside(x, y):
                break
            c.set(x, y, "K")


def rough_leaf(c, x0, y0, x1, y1):
    """A shut leaf knocked together from boards: uneven planks, two battens, a bent nail."""
    c.rect(x0, y0, x1, y1, "m")
    for x in range(x0 + 2, x1, 3):
        c.vline(x, y0, y1, "d")
    c.vline(x0, y0, y1, "n")
    for y in (y0 + 2, y1 - 2):
        c.hline(x0, x1, y, "n")
        c.set(x0 + 1, y, "y")
    c.set(x1, y0, "K")
    c.set(x0, y1, "K")


def cut_top(wall, open_, seed):
    r = rng("cut", seed)
    c = wall.copy()
    cells = {(x, y) for x in range(4, 12) for y in range(5, 16)}
    keep = {(x, y) for x in range(16) for y in (14, 15)} - cells  # the skirting stays
    band = _break_round(c, r, cells, keep | {(x, y) for x in range(16) for y in range(0, 3)})
    if open_:
        door = top_door_open("hallway", Canvas(16, 16))
    else:
        door = Canvas(16, 16)
        rough_leaf(door, 4, 5, 11, 15)
    for x, y in cells:
        c.set(x, y, door.get(x, y))
    _cracks(c, r, sorted(band), cells)
    for x in range(3, 13):  # rubble along the skirting at the doorway's sides
        if (x < 4 or x > 11) and r.random() < 0.7:
            c.set(x, 15, r.choice("iI"))
    return c


def cut_bot(wall, open_, seed, kind):
    r = rng("cut", seed)
    c = bot_door(kind, open_, wall)
    cells = {(x, y) for x in range(4, 12) for y in range(0, 16)}
    band = _break_round(c, r, cells, {(x, 15) for x in range(16)})
    if not open_:
        rough_leaf(c, 4, 2, 11, 14)
    for x in (3, 12):
        c.vline(x, 1, 14, "i")  # no casing: the cap's broken edge
    _cracks(c, r, sorted(band), cells)
    for x in range(2, 14):  # rubble on the floor at the doorway
        if r.random() < 0.5:
            c.set(x, 0, r.choice("iiI"))
    return c


def cut_side(wall, open_, seed, kind, rows=(3, 12)):
    r = rng("cut", seed)
    y0, y1 = rows
    door = left_door(kind, open_, Canvas(16, 16))
    c = wall.copy()
    cells = {(x, y) for x in range(1, 14) for y in range(y0, y1 + 1)}
    keep = {(0, y) for y in range(16)} | {(x, y) for x in (14, 15) for y in range(16)}
    band = _break_round(c, r, cells, keep)
    for x, y in cells:
        c.set(x, y, door.get(x, y + 3 - y0))
    if not open_:
        rough_leaf(c, 10, y0, 13, y1)
    _cracks(c, r, sorted(band), cells | keep)
    for y in range(y0 - 1, y1 + 2):  # rubble on the skirting where the room's floor starts
        if r.random() < 0.4:
            c.set(14, y, r.choice("iI"))
    return c


def add_room(lib, kind, suffix, palette, bot_variants=0, top_variants=0):
    """Every wall, corner and door of one room kind, named as the room tables name them."""
    s = suffix
    top, left, bot = top_wall(kind), left_wall(kind), bot_wall(kind)
    tl, bl = top_left_corner(kind), bot_left_corner(kind)
    wall_top_name = "TopWall" + s
    lib.draw(wall_top_name, top, palette)
    lib.draw("LeftWall" + s, left, palette)
    lib.derive("RightWall" + s, "LeftWall" + s, flip="x")
    lib.draw("BotWall" + s, bot, palette)
    lib.draw("OuterTopLeftWall" + s, tl, palette)
    lib.derive("OuterTopRightWall" + s, "OuterTopLeftWall" + s, flip="x")
    lib.draw("OuterBotLeftWall" + s, bl, palette)
    lib.derive("OuterBotRightWall" + s, "OuterBotLeftWall" + s, flip="x")
    return top, left, bot, tl, bl


def add_doors(lib, kind, suffix, palette, names=None):
    """The four doors of a room kind (closed and open); `names` renames sides (end room)."""
    s = suffix
    names = names or {}
    top, left, bot = top_wall(kind, "TopDoor"), left_wall(kind, "LeftDoor"), bot_wall(kind)
    t = names.get("TopDoor", "TopDoor" + s)
    b = names.get("BotDoor", "BotDoor" + s)
    lft = names.get("LeftDoor", "LeftDoor" + s)
    rgt = names.get("RightDoor", "RightDoor" + s)
    if t:
        lib.draw(t, top_door(kind, "panel", top), palette)
        lib.draw(t + "Open", top_door_open(kind, top), palette)
    if b:
        lib.draw(b, bot_door(kind, False, bot), palette)
        lib.draw(b + "Open", bot_door(kind, True, bot), palette)
    if lft:
        lib.draw(lft, left_door(kind, False, left), palette)
        lib.draw(lft + "Open", left_door(kind, True, left), palette)
    if rgt:
        src = lft or ("LeftDoor" + s)
        if not lib.has(src):
            lib.draw(src, left_door(kind, False, left), palette, listed=False)
            lib.draw(src + "Open", left_door(kind, True, left), palette, listed=False)
        lib.derive(rgt, src, flip="x")
        lib.derive(rgt + "Open", src + "Open", flip="x")


def add_hidden(lib, kind, suffix, palette, walls):
    """Doors broken into each wall: the wall's name with its wall word turned into a door word,
    and "Hidden" after it; corners carry a side wall word too, so they can be cut as well."""
    s = suffix
    top, left, bot, tl, bl = walls
    cuts = [
        ("TopDoor" + s + "Hidden", lambda o, n: cut_top(top, o, n), None),
        ("BotDoor" + s + "Hidden", lambda o, n: cut_bot(bot, o, n, kind), None),
        ("LeftDoor" + s + "Hidden", lambda o, n: cut_side(left, o, n, kind),
         "RightDoor" + s + "Hidden"),
        ("OuterTopLeftDoor" + s + "Hidden", lambda o, n: cut_side(tl, o, n, kind, (6, 13)),
         "OuterTopRightDoor" + s + "Hidden"),
        ("OuterBotLeftDoor" + s + "Hidden", lambda o, n: cut_side(bl, o, n, kind, (2, 10)),
         "OuterBotRightDoor" + s + "Hidden"),
    ]
    for name, draw, mirror in cuts:
        lib.draw(name, draw(False, name), palette)
        lib.draw(name + "Open", draw(True, name), palette)
        if mirror:
            lib.derive(mirror, name, flip="x")
            lib.derive(mirror + "Open", name + "Open", flip="x")
