"""Bathroom fixtures, the haunted rooms' pieces and the burned room's remains.

Haunting pieces have a second look, "<name>Haunt", for the moment they play their haunting
(a drawer flung open, a receiver off its hook). The haunted shower and bed have a "Dead" look for
when their ghost is gone. The burned room's exit is a hole broken through its floor.
"""
from canvas import Canvas, rng
from furnish import (CHARRED, GRIMY, box, finish, wardrobe_top, wardrobe_left, crt,
                     static_frames)
from furniture_rooms import desk_top, desk_tv_top


def shower_top(state="shut"):
    """A shower stall against the top wall, 16 x 24, behind a curtain on a rail.

    "shut": the curtain gathered at the right end (nobody inside); "open": half drawn, as he
    steps in or out; "occupied": drawn right across, his shape dim behind it.
    """
    c = Canvas(16, 24)
    box(c, 1, 1, 14, 22, "i")
    for y in range(3, 18, 3):
        c.hline(2, 13, y, "I")
    for x in (5, 9, 13):
        c.vline(x, 2, 17, "I")
    c.rect(2, 18, 13, 21, "j")  # the tray
    c.hline(2, 13, 18, "I")
    c.set(7, 20, "z")
    c.set(8, 20, "z")
    c.vline(11, 2, 5, "y")  # pipe and head
    c.hline(8, 11, 5, "y")
    c.rect(7, 6, 9, 6, "Y")
    for x in (7, 9):
        c.set(x, 8, "U")
    c.set(8, 10, "U")
    left = {"shut": 11, "open": 7, "occupied": 2}[state]
    if state == "occupied":  # his head and shoulders, a shadow through the cloth
        c.ellipse(7.5, 9, 2, 2, "v")
        c.rect(5, 12, 10, 20, "v")
    for x in range(left, 14):  # the curtain, its folds catching the light from the left
        fold = (x - left) % 3
        col = "W" if fold == 0 else ("w" if fold == 1 else "v")
        for y in range(4, 21):
            if state == "occupied" and 5 <= x <= 10 and 8 <= y <= 20 and fold != 0:
                continue  # the shadow shows between the folds
            c.set(x, y, col)
    c.hline(left, 13, 21, "v")  # the hem
    c.hline(2, 13, 3, "y")  # the rail
    for x in range(left, 14, 2):
        c.set(x, 3, "Y")  # its rings
    c.hline(1, 14, 22, "I")
    return finish(c)


def tub(state):
    """The haunted shower: a free-standing tub under its curtain ring, seen from above."""
    c = Canvas(16, 16)
    c.ellipse(8, 8.5, 7, 6.5, "i")
    c.ellipse(8, 8.5, 5.6, 5.1, "I")
    if state == "alive":
        c.ellipse(8, 9, 5, 4.5, "M")
        c.ellipse(8, 9.5, 3.5, 3, "u")
        r = rng("tubhair")
        for _ in range(4):
            x, y = r.randint(5, 10), r.randint(6, 11)
            c.line(x, y, x + r.randint(-2, 2), y + 3, "K")
        c.set(6, 8, "N")
    else:
        c.ellipse(8, 9, 5, 4.5, "I")
        c.ellipse(8, 10, 3.5, 2.5, "N")  # the ring the water left
        c.ellipse(8, 10, 2.5, 1.5, "I")
        c.set(8, 12, "z")
    c.set(3, 3, "y")  # taps
    c.set(4, 3, "Y")
    c.set(1, 14, "g")  # claw feet
    c.set(14, 14, "g")
    c.speckle(rng("rust", state), 0.15, "N", (1, 2, 14, 14), on="i")
    return finish(c)


def toilet_top():
    c = Canvas(16, 16)
    box(c, 3, 1, 12, 5, "i", light="j", dark="I")
    c.set(11, 2, "y")
    c.ellipse(8, 10, 4.5, 4.5, "i")
    c.ellipse(8, 10, 3, 3, "I")
    c.ellipse(8, 10.5, 2, 2, "u")
    c.set(7, 9, "U")
    c.hline(4, 11, 6, "I")
    return finish(c)


def toilet_left():
    c = Canvas(16, 16)
    box(c, 1, 3, 4, 12, "i", light="j")
    c.vline(4, 3, 12, "I")
    c.set(2, 11, "y")
    c.ellipse(9, 8, 4.5, 4, "i")
    c.ellipse(9.3, 8, 3, 2.6, "I")
    c.ellipse(9.6, 8, 2, 1.6, "u")
    c.set(9, 7, "U")
    return finish(c)


def sink_top():
    c = Canvas(16, 16)
    c.ellipse(8, 5.5, 6.5, 3.5, "i")
    c.ellipse(8, 5.5, 4.5, 2, "I")
    c.ellipse(8, 6, 3, 1, "u")
    c.hline(5, 11, 2, "j")
    c.rect(7, 1, 8, 2, "y")
    c.set(7, 1, "Y")
    box(c, 6, 9, 9, 14, "i", dark="I")
    c.vline(9, 9, 14, "I")
    c.hline(5, 10, 14, "I")
    return finish(c)


def sink_left():
    c = Canvas(16, 16)
    c.ellipse(6, 8, 4.5, 6, "i")
    c.ellipse(6.5, 8, 3, 4.2, "I")
    c.ellipse(6.8, 8, 1.6, 2.6, "u")
    c.rect(1, 7, 2, 8, "y")
    c.set(1, 7, "Y")
    c.vline(10, 4, 12, "I")
    return finish(c)


def haunt_toilet(c, seed):
    c = c.copy()
    r = rng("hauntloo", seed)
    c.speckle(r, 0.25, "M", on="iI")
    c.speckle(r, 0.08, "N", on="ij")
    c.replace({"u": "M", "U": "B"})
    return c


def cabinet_top(haunted=False, bottles=True):
    """A small bathroom cabinet against the top wall, bottles on it."""
    c = Canvas(16, 16)
    box(c, 2, 5, 13, 14, "3", light="4")
    c.hline(2, 13, 6, "2")
    c.rect(3, 7, 7, 13, "2")
    c.rect(8, 7, 12, 13, "2")
    c.frame(3, 7, 7, 13, "1")
    c.frame(8, 7, 12, 13, "1")
    c.set(7, 10, "g")
    c.set(8, 10, "g")
    if bottles:
        c.rect(4, 2, 5, 4, "C")
        c.set(4, 1, "z")
        c.rect(8, 3, 9, 4, "i")
        c.set(8, 2, "y")
        c.rect(11, 2, 11, 4, "b")
    if haunted:  # the doors hang open, bottles knocked down, something spilled
        c.rect(3, 7, 12, 13, "k")
        c.vline(2, 7, 13, "4")
        c.vline(13, 7, 13, "2")
        c.rect(4, 3, 5, 4, ".")
        c.hline(4, 7, 4, "C")
        c.set(5, 15, "B")
        c.hline(4, 8, 14, "M")
    return c


def side_cabinet(kind, haunted=False):
    """A cabinet against the left wall: towels (1) or a medicine chest (2)."""
    c = Canvas(16, 16)
    box(c, 1, 1, 8, 13, "3")
    c.vline(1, 1, 13, "4")
    c.rect(1, 14, 8, 15, "2")
    c.vline(9, 2, 13, "2")
    if kind == 1:
        for y, col in ((3, "w"), (7, "q"), (10, "w")):
            c.rect(2, y, 7, y + 1, col)
            c.hline(2, 7, y + 1, "v" if col == "w" else "p")
        if haunted:
            c.rect(2, 7, 7, 8, "M")
            c.rect(9, 9, 12, 12, "w")  # a towel dropped on the floor
            c.speckle(rng("towel"), 0.4, "B", (9, 9, 12, 12), on="w")
    else:
        c.rect(2, 2, 7, 12, "2")
        c.frame(2, 2, 7, 12, "1")
        for x, y, col in ((3, 4, "i"), (5, 4, "C"), (3, 8, "b"), (6, 8, "i")):
            c.rect(x, y, x, y + 1, col)
        if haunted:
            r = rng("pills")
            for _ in range(7):
                c.set(r.randint(9, 14), r.randint(3, 13), r.choice("jiW"))
            c.set(10, 8, "C")
            c.set(11, 8, "C")
    return c


def portable_tv(on):
    c = Canvas(16, 16)
    crt(c, 4, 3, 8, 6, casing=("1", "2"), on=on)
    c.line(6, 3, 4, 0, "y")
    c.line(9, 3, 12, 0, "y")
    box(c, 3, 9, 12, 10, "3", light="4")  # the stool
    c.vline(4, 11, 14, "2")
    c.vline(11, 11, 14, "2")
    c.hline(4, 11, 12, "1")
    return finish(c)


def bedroom_desk(which, haunted=False):
    """The haunted bedroom's desks: a doll (1), a dressing mirror (2)."""
    c = desk_top(items=None)
    c.speckle(rng("dust", which), 0.12, "A", (1, 2, 14, 4), on="34")
    if which == 1:
        if not haunted:
            c.rect(4, 0, 5, 1, "i")  # the doll, sitting
            c.rect(4, 2, 5, 3, "b")
            c.set(4, 0, "K")
            c.set(5, 0, "g")
        else:
            c.rect(3, 3, 6, 3, "b")  # fallen over, its head turned to you
            c.rect(7, 2, 8, 3, "i")
            c.set(7, 2, "K")
            c.set(8, 2, "K")
    else:
        c.rect(5, 0, 10, 3, "y")
        c.rect(6, 0, 9, 2, "x" if not haunted else "B")
        c.set(6, 0, "X")
        if haunted:
            c.line(6, 0, 9, 2, "K")
        c.set(12, 3, "a")
        c.set(13, 3, "3")
    return finish(c)


def side_table(which, haunted=False):
    """Against the left wall: candles (1), a music box (2), the telephone (phone)."""
    c = Canvas(16, 16)
    box(c, 1, 3, 9, 12, "3")
    c.vline(1, 3, 12, "4")
    c.rect(1, 13, 9, 14, "2")
    c.vline(10, 4, 12, "2")
    if which == 1:
        for x, y in ((3, 5), (6, 8), (4, 10)):
            c.rect(x, y, x, y + 1, "W")
            c.set(x, y - 1, "L" if not haunted else "K")
        if haunted:
            c.hline(3, 7, 11, "W")  # wax run over the edge
            c.vline(8, 11, 14, "W")
    elif which == 2:
        box(c, 3, 5, 7, 9, "b", light="c")
        c.set(5, 7, "g")
        if haunted:
            c.rect(3, 3, 7, 4, "a")  # the lid thrown open, the dancer turning
            c.set(5, 6, "W")
            c.set(5, 5, "i")
    else:
        box(c, 3, 5, 7, 9, "K")
        c.rect(4, 6, 6, 8, "z")
        c.set(5, 7, "y")
        if not haunted:
            c.rect(2, 4, 8, 4, "K")  # the receiver on its cradle
        else:
            c.line(9, 8, 13, 12, "K")  # off the hook, the cord hanging
            c.rect(11, 12, 14, 13, "K")
    return finish(c)


def haunted_bed(state):
    c = Canvas(16, 16)
    box(c, 1, 0, 14, 2, "2", light="3")
    box(c, 1, 3, 14, 14, "v")
    box(c, 2, 3, 6, 5, "w", dark="v")
    box(c, 9, 3, 13, 5, "w", dark="v")
    r = rng("hauntedbed", state)
    if state == "alive":  # someone lies under the sheet
        c.ellipse(8, 9.5, 4, 5, "w")
        c.ellipse(8, 5, 2.2, 1.8, "w")
        c.hline(6, 10, 12, "v")
        c.speckle(r, 0.12, "M", (1, 3, 14, 14), on="vw")
    else:  # the sheet thrown back, the shape it left
        c.rect(1, 10, 14, 14, "w")
        c.hline(1, 14, 10, "W")
        c.ellipse(8, 7, 3, 3, "M")
        c.ellipse(8, 7, 1.5, 1.5, "B")
    c.speckle(r, 0.05, "B", (1, 3, 14, 14), on="vw")
    c.hline(1, 14, 15, "2")
    return finish(c)


def burned_cabinet(tv=None, side=False):
    c = Canvas(16, 16)
    if side:
        box(c, 1, 2, 8, 13, "3")
        c.vline(9, 3, 13, "2")
        c.rect(1, 14, 8, 15, "2")
        c.line(3, 4, 6, 11, "1")
    else:
        box(c, 1, 7, 14, 14, "3", light="4")
        c.hline(1, 14, 8, "2")
        c.rect(2, 9, 7, 13, "2")
        c.rect(8, 9, 13, 13, "2")
        c.set(7, 11, "y")
        c.set(8, 11, "y")
        c.rect(10, 10, 13, 13, "k")  # a door burned through
        if tv is not False:
            crt(c, 3, 1, 10, 6, casing=("1", "2"), on=tv)
            c.line(5, 2, 9, 5, "K")  # the cracked screen
            c.hline(3, 12, 6, "h")  # the casing ran as it melted
            c.set(4, 7, "h")
            c.set(11, 7, "h")
    r = rng("burnedcab", side, tv)
    c.speckle(r, 0.2, "H", on="1234")
    c.speckle(r, 0.05, "A", on="1234")
    c.set(12 if not side else 5, 13 if not side else 12, "J")
    return finish(c)


def burned_bed():
    c = Canvas(16, 16)
    box(c, 1, 0, 14, 2, "h", light="2")
    c.rect(1, 3, 14, 14, "H")
    for y in range(4, 14, 2):  # the springs, bared
        for x in range(2, 14, 2):
            c.set(x, y, "y")
    c.rect(2, 3, 7, 6, "h")  # what is left of the mattress
    c.speckle(rng("burnbed"), 0.2, "A", (2, 3, 8, 7), on="h")
    c.vline(1, 3, 14, "h")
    c.vline(14, 3, 14, "h")
    c.hline(1, 14, 15, "h")
    c.set(10, 9, "J")
    c.set(5, 11, "j")
    return finish(c)


def exit_hole():
    """The burned room's way down: its boards broken through into the dark."""
    c = Canvas(16, 16)
    r = rng("exithole")
    c.ellipse(8, 8, 7, 6, "A")
    c.ellipse(8, 8, 6.2, 5.2, "4")
    c.ellipse(8, 8.5, 5.2, 4.3, "K")
    c.ellipse(8, 9, 3.6, 2.6, "k")
    c.ellipse(8, 9.5, 2, 1.2, "K")
    for x0, y0, x1, y1 in ((2, 5, 6, 7), (10, 4, 12, 8), (3, 11, 7, 10), (11, 11, 13, 9)):
        c.line(x0, y0, x1, y1, "3")  # splintered board ends reaching over the drop
    for x, y in ((3, 6), (12, 5), (5, 12), (12, 11), (8, 3)):
        c.set(x, y, "J" if r.random() < 0.5 else "j")
    c.speckle(r, 0.2, "A", on="4")
    c.speckle(r, 0.15, "h", on="A")
    return finish(c, shadow=False)


def add_all(lib):
    pal = "furniture"
    # The shower leans 0.6 into the wall above the tile it blocks (a tall piece: 0.6 of a tile
    # is 0.4 of its height): drawn that much lower it covers that tile, in each of its looks.
    top_pivot = (0.5, 8 / 24 + 0.6 * 16 / 24)
    lib.draw("ShowerFurnature", shower_top(), pal, pivot=top_pivot)
    lib.draw("ShowerFurnatureOpen", shower_top("open"), pal, pivot=top_pivot)
    lib.draw("ShowerFurnatureOccupied", shower_top("occupied"), pal, pivot=top_pivot)
    lib.draw("MidShowerHauntedFurnature", tub("alive"), pal)
    lib.draw("MidShowerHauntedFurnatureDead", tub("dead"), pal)
    for side, top_draw, left_draw in (("Toilet", toilet_top, toilet_left), ("Sink", sink_top, sink_left)):
        lib.draw(f"Top{side}Furnature", top_draw(), pal)
        lib.draw(f"Left{side}Furnature", left_draw(), pal)
        lib.derive(f"Right{side}Furnature", f"Left{side}Furnature", flip="x")
    grimy = lib.shared("furnitureGrimy", dict({"base": "furniture"}, **GRIMY))
    lib.draw("TopToiletHauntedBathroom", haunt_toilet(toilet_top(), "top"), grimy)
    lib.draw("LeftToiletHauntedBathroom", haunt_toilet(toilet_left(), "left"), grimy)
    lib.derive("RightToiletHauntedBathroom", "LeftToiletHauntedBathroom", flip="x")
    for haunt, sfx in ((False, ""), (True, "Haunt")):
        lib.draw("TopDeskHauntedBathroom" + sfx, finish(cabinet_top(haunt)), grimy)
        for n in (1, 2):
            lib.draw(f"LeftDeskHauntedBathroom{n}" + sfx, finish(side_cabinet(n, haunt)), grimy)
            lib.derive(f"RightDeskHauntedBathroom{n}" + sfx, f"LeftDeskHauntedBathroom{n}" + sfx,
                       flip="x")
        lib.draw("TopDeskHauntedBedroom" + sfx, bedroom_desk(1, haunt), pal)
        lib.draw("TopDeskHauntedBedroom2" + sfx, bedroom_desk(2, haunt), pal)
        lib.draw("LeftDeskHauntedBedroom" + sfx, side_table(1, haunt), pal)
        lib.derive("RightDeskHauntedBedroom" + sfx, "LeftDeskHauntedBedroom" + sfx, flip="x")
        lib.draw("LeftDeskHauntedBedroom2" + sfx, side_table(2, haunt), pal)
        lib.derive("RightDeskHauntedBedroom2" + sfx, "LeftDeskHauntedBedroom2" + sfx, flip="x")
        lib.draw("RightPhoneDeskHauntedBedroom" + sfx, side_table("phone", haunt).flipx(), pal)
    static_frames(lib, "TopPortableTVFurnature", portable_tv, pal)
    static_frames(lib, "TopTVDeskHauntedBedroom", desk_tv_top, lib.shared(
        "furnitureDusty", {"base": "furniture", "3": "#54402e", "4": "#6b5640", "2": "#3a2a1e"}))
    lib.draw("MidBedHauntedFurnature", haunted_bed("alive"), pal)
    lib.draw("MidBedHauntedFurnatureDead", haunted_bed("dead"), pal)
    add_burned(lib)


def add_burned(lib):
    charred = lib.shared("furnitureCharred", dict({"base": "furniture"}, **CHARRED))
    lib.draw("TopCabinetBurnedroomFurnature", burned_cabinet(tv=False), charred)
    static_frames(lib, "TopCabinetTVBurnedroomFurnature", lambda on: burned_cabinet(tv=on), charred)
    lib.draw("LeftCabinetBurnedroomFurnature", burned_cabinet(side=True), charred)
    lib.derive("RightCabinetBurnedroomFurnature", "LeftCabinetBurnedroomFurnature", flip="x")
    r = rng("burnedwardrobe")
    for state, sfx in (("shut", ""), ("open", "Open"), ("occupied", "Occupied")):
        c = wardrobe_top(state, handles="y")
        c.speckle(r, 0.25, "H", on="1234")
        c.speckle(r, 0.06, "A", on="1234")
        lib.draw("TopCupboardFurnatureHideableBurnedroom" + sfx, finish(c), charred,
                 pivot=(0.5, 8 / 24))
        c = wardrobe_left(state, handles="y")
        c.speckle(r, 0.25, "H", on="1234")
        lib.draw("LeftCupboardFurnatureHideableBurnedroom" + sfx, finish(c), charred)
        lib.derive("RightCupboardFurnatureHideableBurnedroom" + sfx,
                   "LeftCupboardFurnatureHideableBurnedroom" + sfx, flip="x")
    lib.draw("MidBedBurnedroomFurnature", burned_bed(), charred)
    lib.draw("MidBurnedroomExitFurnature", exit_hole(), charred)
