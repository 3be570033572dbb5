"""The fourteen pictures on the hallway walls, each hung on the hallway's top wall.

A picture is its frame (gold, dark wood, silver, oval or a plain card) around a tiny painting
drawn by hand below, ten pixels across and eight down (portraits six across). No two alike: the
floor never repeats a picture, so each one is a landmark.
"""
from canvas import Canvas
import walls

PALETTE = {
    "base": "hallway",
    "1": "#c9a75a", "2": "#7d6230", "3": "#2e1e12", "4": "#6b4a2c", "5": "#b0b4b8", "6": "#5f646b",
    "A": "#4a5a7a", "C": "#8c9bb0", "D": "#1e2540", "E": "#4e6a3a", "F": "#2e4226",
    "G": "#d8b592", "H": "#a9805f", "L": "#8e2a22", "M": "#e3d8b8", "N": "#5b3b24",
    "O": "#141018", "P": "#5a3c66", "Q": "#e8dc9a", "R": "#f0ece0", "T": "#2f5b63",
    "U": "#6f9b98", "V": "#7d7a78", "Z": "#6b0f12", "7": "#c07a7e", "8": "#c8743a",
    "9": "#8a7358", "0": "#4f3f2f",
}

# name: (frame style, painting rows)
PICTURES = [
    ("gold", """
        CCCCCCCCCC
        CC8CCCCCCC
        AAAAAAFFFA
        AAAAAFFFFF
        EEEEEEFNFE
        EFEEEEENEE
        FFFEEEENFF
        FFFFFFFFFF
    """),  # dusk over the hills, a lone tree
    ("oval", """
        9999..
        90000.
        0GGG00
        0GOGO0
        0GGGH0
        00LL00
        0LLLL0
        LLLLLL
    """),  # a woman in sepia
    ("wood", """
        DDDAADDDDD
        DAAAADDCDD
        DDDDDNCRDD
        DDDDNNNRCD
        UTUTNNNNNU
        TUUNNNNNTT
        TTUTTUTTUT
        DTTDTTDTTD
    """),  # a ship in a storm
    ("gold", """
        OOOOOOOOOO
        OO7O8OO7OO
        O777O8O7OO
        OOE7EOEOOO
        OOOEEEOOOO
        OOOVVVOO7O
        OOOVMVOOOO
        NNNNNNNNNN
    """),  # wilting flowers in a vase
    ("wood", """
        DDDDDDDDDD
        DDDDDDQQDD
        DDDDDQQQQD
        DDDDDQQQQD
        FDDFDDQQFD
        FFDFFDFFFF
        FFFFFFFFFF
        OFFOFFOFFO
    """),  # a full moon over the wood
    ("silver", """
        DDDDDDDDDD
        DDDD00DDDD
        DDD0000DDD
        DD000000DD
        DD00Q000DD
        DD000000DD
        DD00O000DD
        FFFFFFFFFF
    """),  # this house, one window lit
    ("card", """
        MMMMMMMMMM
        M9GG9GG9GM
        M9GG9HH9OM
        M9009009OM
        M9009009OM
        M9009009OM
        M9909909OM
        MMMMMMMMMM
    """),  # a family photograph, one face scratched out
    ("oval", """
        ..00..
        .0GG0.
        0OGGO0
        0GHHG0
        0GZZG0
        00GG00
        0NNNN0
        NNNNNN
    """),  # a man whose eyes are gone
    ("card", """
        RRRRRRRRRR
        RQRRRRROOR
        RRRRRRROOR
        RLRRLRRORR
        LLLRLLROOR
        RLRRLRRORR
        RLRRLRRORR
        EEEEEEEEEE
    """),  # a child's crayon drawing: two of us and the tall one
    ("silver", """
        CCCCCCCCCC
        CCCVCCCCCC
        CCVRVCCVCC
        CVVVVVVRVC
        VVVVVVVVVV
        UUUUUUUUUU
        TUTTUTTUTT
        TTTTTTTTTT
    """),  # a mountain lake
    ("gold", """
        PPPPPPPPPP
        PPPOPPOPPP
        PPPOOOOPPP
        PPPQOOQPPP
        PPPOOOOPPP
        PPOOOOOOPP
        PPOOOOOOOO
        PPOOOOOOPP
    """),  # a black cat with yellow eyes
    ("wood", """
        MMMMMMMMMM
        MLMLMLMLMM
        MMMM0MMMMM
        MMM000MMMM
        MMMM0MMMMM
        MMMM0MMMMM
        MLMLMLMLMM
        MMMMMMMMMM
    """),  # a stitched sampler with a cross
    ("card", """
        OOOOOOOOOO
        OOZZOOOOOO
        OZZLZOOOZO
        OOZLLZOZZO
        OOOZLLZZOO
        OOOOZZZOOO
        OOOOOZOOOO
        OOOOOZOOOO
    """),  # something painted in red on black
    ("gold", """
        CCCCCCCCCC
        CCOCCCCOCC
        CCMOCCCMOC
        AAAMOAAAMO
        EEEEMOEEEM
        EOEEEMOEEE
        FMOFFFMOFF
        FFMOFFFMOF
    """),  # a landscape slashed three times
]

FRAMES = {
    "gold": ("1", "2"),
    "wood": ("4", "3"),
    "silver": ("5", "6"),
    "card": ("M", "9"),
    "oval": ("1", "2"),
}


def picture(index):
    style, painting = PICTURES[index]
    c = walls.top_wall("hallway", "art%d" % index)
    inner = Canvas.of(_rows(painting))
    w, h = inner.w, inner.h
    x0 = (16 - w) // 2
    y0 = 5
    light, dark = FRAMES[style]
    # a nail and a cord above, a shadow below and right
    c.set(7, 3, "K")
    c.set(8, 3, "K")
    c.vline(x0 + w + 1, y0, y0 + h + 1, "r")
    c.hline(x0, x0 + w + 1, y0 + h + 1, "r")
    c.frame(x0 - 1, y0 - 1, x0 + w, y0 + h, light)
    c.hline(x0 - 1, x0 + w, y0 + h, dark)
    c.vline(x0 + w, y0 - 1, y0 + h, dark)
    if style == "oval":
        for x, y in ((x0 - 1, y0 - 1), (x0 + w, y0 - 1), (x0 - 1, y0 + h), (x0 + w, y0 + h)):
            c.set(x, y, c.get(x, y - 1 if y > 4 else y + 1) if False else "p")
        c.set(x0, y0, light)
        c.set(x0 + w - 1, y0, light)
        c.set(x0, y0 + h - 1, dark)
        c.set(x0 + w - 1, y0 + h - 1, dark)
    c.blit(inner.rows(), x0, y0)
    if style == "oval":
        c.set(x0, y0, light)
        c.set(x0 + w - 1, y0, light)
        c.set(x0, y0 + h - 1, dark)
        c.set(x0 + w - 1, y0 + h - 1, dark)
    return c


def _rows(block):
    lines = [l.strip() for l in block.strip().split("\n")]
    return lines


def add_pictures(lib):
    lib.derive("TopWallHallwayArt", "TopWall")
    for i in range(len(PICTURES)):
        lib.draw("TopWallHallwayArt%d" % (i + 1), picture(i), lib.shared("pictures", PALETTE))
