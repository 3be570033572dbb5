"""The doors that differ from their room's plain door: the six hallway doors, the six bedroom
doors, the story's doors (starting bedroom, starting hallway, the ending room's way out), the
right-door trim and the bathroom mirror wall.
"""
from canvas import rng
import walls

# TopDoor1..6: (leaf style, door colours dark/mid/light)
HALL_DOORS = [
    ("panel", ("#2e1a10", "#4a2c1a", "#6a4428")),   # dark oak, four panels
    ("window", ("#23392c", "#35523f", "#4c7058")),  # green, a small window
    ("planks", ("#3a2a1c", "#5a4330", "#77593e")),  # boards and iron straps
    ("number", ("#3d1010", "#5e1a16", "#7f2a22")),  # red, a brass number plate
    ("glass", ("#2d2420", "#4b3e36", "#6b5a4e")),   # long frosted pane, cracked
    ("peeling", ("#8f897c", "#b9b2a2", "#d8d2c2")),  # white paint, peeling, scratched
]

# BotDoorBedroom1..6: door colours, leaf, and what lies on the threshold
BED_DOORS = [
    (("#2e1a10", "#4a2c1a", "#6a4428"), "panel", "carpet"),
    (("#8f897c", "#b9b2a2", "#d8d2c2"), "peeling", "mat"),
    (("#3d1010", "#5e1a16", "#7f2a22"), "number", "plate"),
    (("#23392c", "#35523f", "#4c7058"), "window", "boards"),
    (("#3a2a1c", "#5a4330", "#77593e"), "planks", "light"),
    (("#1c1c24", "#2e2e3a", "#464658"), "glass", "chain"),
]


def _colors(base, dmn, extra=None):
    p = {"base": base, "d": dmn[0], "m": dmn[1], "n": dmn[2]}
    p.update(extra or {})
    return p


def threshold(c, kind):
    """What the doorway floor of a bottom door shows (rows 0-1, x 4-11)."""
    if kind == "carpet":
        c.hline(4, 11, 0, "f")
        c.hline(4, 11, 1, "j")
    elif kind == "mat":
        c.hline(4, 11, 0, "o")
        c.hline(5, 10, 1, "u")
    elif kind == "plate":
        c.hline(4, 11, 0, "Y")
        c.hline(4, 11, 1, "y")
    elif kind == "boards":
        c.rect(4, 0, 11, 1, "h")
        c.vline(7, 0, 1, "e")
    elif kind == "light":
        c.hline(4, 11, 0, "g")
        c.hline(5, 10, 1, "Y")
    elif kind == "chain":
        c.hline(4, 11, 0, "g")
        for x in (5, 7, 9):
            c.set(x, 1, "y")


def add_hallway_doors(lib):
    top = walls.top_wall("hallway", "TopDoor")
    for i, (style, dmn) in enumerate(HALL_DOORS, start=1):
        lib.draw(f"TopDoor{i}", walls.top_door("hallway", style, top), _colors("hallway", dmn))
        lib.derive(f"TopDoor{i}Open", "TopDoorOpen",
                   recolor={"d": dmn[0], "m": dmn[1], "n": dmn[2]})


def add_bedroom_doors(lib):
    bot = walls.bot_wall("bedroom")
    for i, (dmn, style, what) in enumerate(BED_DOORS, start=1):
        for open_ in (False, True):
            c = walls.bot_door("bedroom", open_, bot, style=style)
            threshold(c, what)
            name = f"BotDoorBedroom{i}" + ("Open" if open_ else "")
            lib.draw(name, c, _colors("bedroom", dmn))


def add_story_doors(lib):
    # The starting bedroom: Mark's own door, cream paint, a keyhole plate.
    cream = ("#9c9482", "#c4bca8", "#e2dccb")
    bot = walls.bot_wall("bedroom")
    for open_ in (False, True):
        c = walls.bot_door("bedroom", open_, bot)
        threshold(c, "carpet")
        if not open_:
            c.rect(9, 3, 10, 4, "y")
            c.set(9, 3, "Y")
        lib.draw("BotDoorStartingBedroom" + ("Open" if open_ else ""), c,
                 _colors("bedroom", cream))
    left = walls.left_wall("bedroom", "LeftDoor")
    for open_ in (False, True):
        c = walls.left_door("bedroom", open_, left).flipx()
        if not open_:
            c.set(2, 7, "Y")
            c.set(2, 8, "y")
        lib.draw("RightDoorStartingBedroom" + ("Open" if open_ else ""), c,
                 _colors("bedroom", cream))
    # The starting hallway: dark stained doors with lock plates.
    dark = ("#1e120a", "#362014", "#52321e")
    pal = _colors("hallway", dark)
    top = walls.top_wall("hallway", "TopDoor")
    lib.draw("TopDoorStartingHallway", walls.top_door("hallway", "number", top), pal)
    lib.derive("TopDoorStartingHallwayOpen", "TopDoorOpen",
               recolor={"d": dark[0], "m": dark[1], "n": dark[2]})
    for open_ in (False, True):
        sfx = "Open" if open_ else ""
        c = walls.bot_door("hallway", open_, walls.bot_wall("hallway"), style="number")
        threshold(c, "plate")
        lib.draw("BotDoorStartingHallway" + sfx, c, pal)
        c = walls.left_door("hallway", open_, walls.left_wall("hallway", "LeftDoor"))
        if not open_:
            c.rect(12, 6, 13, 9, "y")
            c.set(13, 7, "K")
        lib.draw("LeftDoorStartingHallway" + sfx, c, pal)
        lib.draw("RightDoorStartingHallway" + sfx, c.flipx(), pal)
    # The ending room: burned doors set in its pale walls; the way out is marked.
    charred = ("#1a120e", "#2e2119", "#45322a")
    pal = _colors("endroom", charred)
    top = walls.top_wall("endroom", "TopDoor")
    for open_ in (False, True):
        sfx = "Open" if open_ else ""
        if open_:
            c = walls.top_door_open("endroom", top)
            c.rect(6, 9, 11, 14, "o")  # light from beyond: the way out
            c.rect(7, 10, 10, 14, "Y")
        else:
            c = walls.top_door("endroom", "planks", top)
            for x, y in ((6, 8), (7, 9), (6, 10), (9, 11), (10, 12), (9, 13)):
                c.set(x, y, "B")
        lib.draw("TopDoorBurnedroomHaunted" + sfx, c, pal)
        c = walls.bot_door("endroom", open_, walls.bot_wall("endroom"), style="planks")
        threshold(c, "boards")
        lib.draw("BotDoorDoorBurnedroom" + sfx, c, pal)
        c = walls.left_door("endroom", open_, walls.left_wall("endroom", "LeftDoor"))
        if not open_:
            r = rng("endright")
            c.speckle(r, 0.3, "B", (10, 4, 13, 11), on="m")
        lib.draw("RightDoorEndroomHaunted" + sfx, c.flipx(), pal)


def right_door_wall():
    """Layer over every right door: the casing on its room side, so the doorway has a frame."""
    c = walls.Canvas(16, 16)
    c.hline(0, 6, 2, "u")
    c.hline(0, 6, 13, "t")
    c.vline(1, 2, 13, "u")
    c.vline(0, 2, 13, "t")
    c.set(6, 2, "K")
    c.set(6, 13, "K")
    return c


def mirror_wall():
    c = walls.top_wall("bathroom", "TopWallMirror")
    c.rect(4, 4, 11, 12, "5")
    c.rect(5, 5, 10, 11, "w")
    c.hline(4, 11, 12, "6")
    c.vline(11, 4, 12, "6")
    c.line(6, 9, 8, 6, "W")
    c.set(9, 6, "W")
    c.hline(3, 12, 13, "u")  # the shelf under it
    c.set(5, 12, "y")
    return c


def add_all(lib):
    add_hallway_doors(lib)
    add_bedroom_doors(lib)
    add_story_doors(lib)
    lib.draw("RightDoorWall", right_door_wall(), "hallway")
    lib.draw("TopWallMirror", mirror_wall(), {"base": "bathroom", "5": "#b0b4b8", "6": "#5f646b"})
