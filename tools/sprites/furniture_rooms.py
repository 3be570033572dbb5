"""Bedroom furniture and the story rooms' pieces: sofas, armchairs with floor lamps, table
lamps, desks on rugs, wardrobes one can hide in, televisions, the double beds, Mark's bed, the
ending room's pieces.
"""
from canvas import Canvas, rng
from furnish import (PALETTE, CREAM_WOOD, PALE, box, finish, wardrobe_top, wardrobe_left, crt,
                     static_frames)


def sofa_top():
    c = Canvas(16, 16)
    box(c, 2, 3, 13, 8, "b", light="c")
    for x in (4, 7, 10):
        c.set(x, 5, "a")
    box(c, 1, 6, 3, 13, "a", light="b")
    box(c, 12, 6, 14, 13, "a", light="b")
    box(c, 4, 8, 7, 12, "c", dark="b")
    box(c, 8, 8, 11, 12, "c", dark="b")
    c.set(4, 8, "b")
    c.set(8, 8, "b")
    c.hline(3, 12, 13, "a")
    c.set(2, 14, "1")
    c.set(13, 14, "1")
    return finish(c)


def sofa_left():
    c = Canvas(16, 16)
    box(c, 1, 2, 4, 13, "b")
    c.vline(1, 2, 13, "c")
    for y in (4, 8, 11):
        c.set(3, y, "a")
    box(c, 2, 1, 11, 3, "a", light="b")
    box(c, 2, 12, 11, 14, "a", light="b")
    box(c, 5, 4, 10, 7, "c", dark="b")
    box(c, 5, 8, 10, 11, "c", dark="b")
    c.vline(11, 4, 11, "a")
    c.set(11, 15, "1")
    c.set(2, 15, "1")
    return finish(c)


def lamp(c, x, y, lit=True):
    """A fabric lampshade (5 wide) with its bulb glowing under it, centred on x, top at y."""
    c.hline(x - 1, x + 1, y, "o")
    c.hline(x - 2, x + 2, y + 1, "O" if lit else "o")
    c.hline(x - 2, x + 2, y + 2, "O" if lit else "o")
    c.hline(x - 3, x + 3, y + 3, "o")
    if lit:
        c.hline(x - 1, x + 1, y + 4, "L")
        c.set(x, y + 1, "L")


def chair_lamp_top():
    c = Canvas(16, 16)
    box(c, 2, 5, 9, 9, "C", light="D")
    box(c, 1, 8, 2, 13, "C", light="D")
    box(c, 9, 8, 10, 13, "C", light="D")
    box(c, 3, 9, 8, 12, "D", dark="C")
    c.hline(2, 9, 13, "C")
    c.set(2, 14, "1")
    c.set(9, 14, "1")
    c.vline(13, 5, 13, "z")
    c.hline(12, 14, 14, "z")
    lamp(c, 13, 1)
    return finish(c)


def chair_lamp_left():
    c = Canvas(16, 16)
    box(c, 1, 6, 3, 14, "C")
    c.vline(1, 6, 14, "D")
    box(c, 2, 5, 9, 7, "C", light="D")
    box(c, 2, 13, 9, 14, "C", light="D")
    box(c, 4, 8, 8, 12, "D", dark="C")
    c.vline(9, 8, 12, "C")
    c.vline(3, 1, 5, "z")
    lamp(c, 4, 0)
    return finish(c)


def table_lamp(offset=0):
    c = Canvas(16, 16)
    x = 7 + offset
    c.ellipse(x + 0.5, 11, 5, 2.2, "3")
    c.hline(x - 3, x + 3, 10, "4")
    c.hline(x - 3, x + 4, 12, "2")
    c.vline(x - 3, 13, 14, "1")
    c.vline(x + 4, 13, 14, "1")
    c.rect(x, 6, x + 1, 9, "g")
    c.set(x, 6, "G")
    lamp(c, x, 1)
    c.set(x + 3, 10, "P")  # a book beside the lamp
    c.set(x + 2, 10, "b")
    return finish(c)


def rug(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, "R")
    c.frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, "T")
    for x in range(x0 + 3, x1 - 2, 2):
        c.set(x, (y0 + y1) // 2, "T")
    c.set((x0 + x1) // 2, (y0 + y1) // 2, "Q")


def desk_top(items="papers"):
    c = Canvas(16, 16)
    box(c, 1, 2, 14, 4, "3", light="4")
    box(c, 1, 5, 14, 9, "2")
    c.hline(1, 14, 5, "1")
    for y in (6, 8):
        c.hline(9, 13, y, "3")
        c.set(11, y, "g")
    c.rect(3, 6, 7, 9, "1")  # the knee hole
    c.vline(1, 10, 11, "1")
    c.vline(14, 10, 11, "1")
    if items == "papers":
        c.rect(3, 2, 5, 3, "P")
        c.set(4, 2, "W")
        c.set(9, 2, "a")
        c.set(9, 3, "z")
        c.hline(11, 13, 3, "y")
    return c


def desk_rug_top():
    c = Canvas(16, 16)
    rug(c, 1, 10, 14, 15)
    c.paste(desk_top())
    return finish(c, shadow=False)


def desk_rug_left():
    c = Canvas(16, 16)
    rug(c, 7, 1, 15, 14)
    box(c, 1, 1, 5, 13, "3")
    c.vline(1, 1, 13, "4")
    c.rect(1, 14, 5, 15, "2")
    c.vline(6, 1, 13, "2")
    c.rect(2, 3, 3, 5, "P")
    c.set(3, 9, "a")
    c.set(4, 9, "z")
    return finish(c, shadow=False)


def desk_tv_top(on):
    c = desk_top(items=None)
    c = c.copy()
    c.rect(0, 0, 15, 1, ".")
    crt(c, 3, 0, 10, 7, on=on)
    c.rect(0, 0, 15, -1, ".")
    desk = desk_top(items=None)
    out = Canvas(16, 16)
    out.paste(desk, 0, 0)
    out.rect(2, 0, 13, 4, ".")
    box(out, 1, 5, 14, 6, "3", light="4")
    out.rect(1, 7, 14, 11, "2")
    out.hline(1, 14, 7, "1")
    out.rect(3, 8, 7, 11, "1")
    for y in (8, 10):
        out.hline(9, 13, y, "3")
        out.set(11, y, "g")
    out.vline(1, 12, 13, "1")
    out.vline(14, 12, 13, "1")
    crt(out, 3, 0, 10, 6, on=on)
    return finish(out)


def standalone_tv(on, wood=False):
    """A television on its own stand (the starting room's), or a wooden console (ending)."""
    c = Canvas(16, 16)
    if wood:
        box(c, 1, 2, 14, 12, "3", light="4")
        c.hline(1, 14, 12, "2")
        crt(c, 2, 3, 10, 8, casing=("2", "3"), on=on)
        for y in (4, 6, 8, 10):
            c.hline(12, 13, y, "1")  # speaker cloth
        c.vline(2, 13, 14, "1")
        c.vline(13, 13, 14, "1")
    else:
        crt(c, 2, 1, 12, 9, on=on)
        c.line(4, 1, 2, -1, "y")
        c.line(11, 1, 13, -1, "y")
        box(c, 3, 10, 12, 11, "z", light="y")
        c.line(4, 12, 3, 14, "z")
        c.line(11, 12, 12, 14, "z")
        c.vline(7, 12, 13, "z")
    return finish(c)


def double_bed(variant):
    c = Canvas(16, 16)
    box(c, 1, 0, 14, 2, "2", light="3")
    c.set(1, 0, "1")
    c.set(14, 0, "1")
    box(c, 1, 3, 14, 14, "w")
    box(c, 2, 3, 6, 5, "W", dark="v")
    box(c, 9, 3, 13, 5, "W", dark="v")
    blanket = {1: "p", 2: "b", 3: "C", 4: "w"}[variant]
    c.rect(1, 7, 14, 14, blanket)
    c.hline(1, 14, 6, "W")
    c.hline(1, 14, 7, "v")
    if variant == 1:  # plain wool, a turned-down corner
        c.rect(10, 8, 14, 9, "q")
        c.hline(1, 14, 14, "r")
        c.vline(1, 8, 13, "q")
    elif variant == 2:  # a patchwork quilt
        for y in range(8, 14, 2):
            for x in range(1, 15, 2):
                if (x + y) % 4 == 0:
                    c.rect(x, y, x + 1, y + 1, "c")
                elif (x + y) % 4 == 2 and x % 3 == 0:
                    c.rect(x, y, x + 1, y + 1, "T")
        c.hline(1, 14, 14, "a")
    elif variant == 3:  # stripes
        for y in range(8, 14, 2):
            c.hline(1, 14, y, "D")
        c.hline(1, 14, 14, "C")
    elif variant == 4:  # cream with little roses
        for x, y in ((3, 9), (8, 10), (12, 9), (5, 12), (10, 13)):
            c.set(x, y, "c")
            c.set(x + 1, y, "D")
        c.hline(1, 14, 14, "v")
    c.hline(1, 14, 15, "2")
    return finish(c)


def single_bed(state):
    c = Canvas(16, 16)
    box(c, 3, 0, 12, 1, "2", light="3")
    box(c, 3, 2, 12, 14, "w")
    box(c, 4, 2, 9, 4, "W", dark="v")
    if state == "slept":  # Mark's: the covers thrown back
        c.rect(3, 9, 12, 14, "p")
        c.hline(3, 12, 8, "q")
        c.line(3, 9, 8, 8, "q")
        c.set(10, 10, "r")
        c.set(6, 12, "r")
        c.set(4, 6, "v")
        c.set(8, 6, "v")
    elif state == "asleep":  # Mark still under the covers, his head on the pillow
        c.rect(3, 6, 12, 14, "p")
        c.hline(3, 12, 6, "q")
        c.rect(5, 7, 10, 13, "q")
        c.hline(5, 10, 13, "p")
        c.set(10, 10, "r")
        c.rect(6, 2, 9, 5, "P")
        c.hline(6, 9, 2, "h")
        c.set(6, 3, "h")
        c.set(9, 3, "h")
        c.set(7, 4, "A")
        c.set(8, 4, "A")
    elif state == "made":  # the ending: made, morning light across it
        c.rect(3, 6, 12, 14, "W")
        c.hline(3, 12, 6, "w")
        c.line(5, 13, 11, 7, "L")
        c.line(6, 13, 12, 7, "O")
    c.hline(3, 12, 15, "2")
    return finish(c)


def add_all(lib):
    pal = "furniture"
    lib.draw("TopSofaFurnature", sofa_top(), pal)
    lib.draw("LeftSofaFurnature", sofa_left(), pal)
    lib.derive("RightSofaFurnature", "LeftSofaFurnature", flip="x")
    lib.draw("TopChairLampFurnature", chair_lamp_top(), pal)
    lib.draw("LeftChairLampFurnature", chair_lamp_left(), pal)
    lib.derive("RightChairLampFurnature", "LeftChairLampFurnature", flip="x")
    lib.draw("TopTableLampFurnature", table_lamp(), pal)
    lib.draw("LeftTableLampFurnature", table_lamp(-3), pal)
    lib.derive("RightTableLampFurnature", "LeftTableLampFurnature", flip="x")
    lib.draw("TopDeskRugFurnature", desk_rug_top(), pal)
    lib.draw("LeftDeskRugFurnature", desk_rug_left(), pal)
    lib.derive("RightDeskRugFurnature", "LeftDeskRugFurnature", flip="x")
    # The desk leans 0.6 into the wall above the tile it blocks: drawn 0.6 lower, it covers it.
    static_frames(lib, "TopDeskTVFurnature", desk_tv_top, pal, pivot=(0.5, 0.5 + 0.6))
    static_frames(lib, "TopStandaloneTVFurnatureStartroom", standalone_tv, pal)
    static_frames(lib, "TopStandaloneTVFurnatureEndroom", lambda on: standalone_tv(on, True), pal)
    for n in range(1, 5):
        lib.draw(f"MidDoubleBedFurnature{n}", double_bed(n), pal)
    lib.draw("StartingBed", single_bed("slept"), pal)
    lib.draw("StartingBedAsleep", single_bed("asleep"), pal)
    lib.draw("FurnatureBedGameWon", single_bed("made"), pal)
    add_wardrobes(lib)


def add_wardrobes(lib):
    """Hiding wardrobes: shut, open (stepping in or out) and occupied (Mark inside)."""
    top_pivot = (0.5, 8 / 24)
    kinds = [
        ("TopCupboardFurnatureHideable", "LeftCupboardFurnatureHideable",
         "RightCupboardFurnatureHideable", None),
        ("TopStartingCupboardFurnatureHideable", "LeftStartingCupboardFurnatureHideable",
         "RightStartingCupboardFurnatureHideable", CREAM_WOOD),
        (None, None, "RightCupboardEndroomFurnature", PALE),
    ]
    for top, left, right, recolor in kinds:
        pal = "furniture" if recolor is None else lib.shared(
            "furnitureCream" if recolor is CREAM_WOOD else "furniturePale",
            dict({"base": "furniture"}, **recolor))
        for state, sfx in (("shut", ""), ("open", "Open"), ("occupied", "Occupied")):
            if top:
                c = finish(wardrobe_top(state))
                if recolor is CREAM_WOOD and state != "open":
                    for x, y, ch in ((4, 8, "c"), (5, 9, "q"), (10, 16, "D"), (11, 15, "G")):
                        c.set(x, y, ch)  # a child's stickers
                lib.draw(top + sfx, c, pal, pivot=top_pivot)
            c = finish(wardrobe_left(state))
            if left:
                lib.draw(left + sfx, c, pal)
                lib.derive(right + sfx, left + sfx, flip="x")
            else:
                lib.draw(right + sfx, c.flipx(), pal)
