"""Water, blood and light.

Water pools come in sixteen pieces, one for each set of wet neighbours: "WaterPool" followed by
the wet sides in the order Top, Right, Bot, Left ("WaterPool", "WaterPoolTop",
"WaterPoolTopRightBotLeft" ...), matching the pool animator's bools. A piece reaches the edge
of its tile, at the same width, on each wet side, so neighbouring puddles join into one.

Soft light (the vision cone, the torch, the heartbeat's red edge) is made of a few alpha levels
mixed with an ordered dither, which keeps the pixel look while fading smoothly.
"""
import math

from canvas import Canvas, rng

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]

WATER = {
    "base": "ink",
    "u": [0.24, 0.36, 0.42, 0.72], "U": [0.45, 0.62, 0.7, 0.72], "X": [0.82, 0.93, 1.0, 0.85],
    "k": [0.08, 0.12, 0.16, 0.6], "m": [0.18, 0.24, 0.22, 0.7],
}
BLOOD = {"base": "ink", "B": [0.36, 0.02, 0.03, 0.92], "b": [0.56, 0.06, 0.06, 0.9],
         "d": [0.2, 0.0, 0.02, 0.95], "g": [0.75, 0.2, 0.18, 0.9]}
SIDES = ("Top", "Right", "Bot", "Left")


def pool(mask, seed="pool"):
    """mask: the set of wet sides."""
    r = rng(seed, *sorted(mask))
    c = Canvas(16, 16)
    # A union of round puddles: one in the middle, and for each wet side one halfway out and
    # one centred on the edge itself. Only the edge puddle crosses the edge, and it is the same
    # size on every tile, so two wet neighbours meet in one round shape.
    discs = [(8 + r.uniform(-0.8, 0.8), 8 + r.uniform(-0.8, 0.8), 5.8 + r.uniform(-0.4, 0.8))]
    a = r.uniform(0, 2 * math.pi)
    discs.append((8 + 4.5 * math.cos(a), 8 + 4.5 * math.sin(a), 2.6))  # a lobe off the side
    toward = {"Top": (0, -1), "Bot": (0, 1), "Left": (-1, 0), "Right": (1, 0)}
    for side in (s for s in SIDES if s in mask):  # a fixed order: the draws must repeat
        dx, dy = toward[side]
        side_shift = r.uniform(-1.6, 1.6)
        discs.append((8 + dx * 4.2 + dy * side_shift, 8 + dy * 4.2 + dx * side_shift,
                      3.6 + r.uniform(0, 0.9)))
        discs.append((8 + dx * 8, 8 + dy * 8, 4.4))

    def inside(x, y):
        px, py = x + 0.5, y + 0.5
        return any(math.hypot(px - cx, py - cy) < rad for cx, cy, rad in discs)

    cells = {(x, y) for y in range(16) for x in range(16) if inside(x, y)}
    for x, y in cells:
        c.set(x, y, "u")
    for x, y in cells:
        # the rim: light where the water meets the floor above and left, dark below and right;
        # a rim on a tile edge would show a seam, so edges are left to the neighbour
        if (x, y - 1) not in cells and y > 0 or (x - 1, y) not in cells and x > 0:
            c.set(x, y, "U")
        if (x, y + 1) not in cells and y < 15 or (x + 1, y) not in cells and x < 15:
            c.set(x, y, "k")
    for _ in range(3):  # ripples and glints
        x, y = r.randint(4, 11), r.randint(4, 11)
        if (x, y) in cells:
            c.hline(x, x + 2, y, "U")
            c.set(x + 1, y, "X")
    return c


def pool_name(mask):
    return "WaterPool" + "".join(s for s in SIDES if s in mask)


def blood(n):
    r = rng("blood", n)
    c = Canvas(16, 16)
    cx, cy = 8 + r.uniform(-1, 1), 8 + r.uniform(-1, 1)
    c.ellipse(cx, cy, r.uniform(2.2, 3.8), r.uniform(1.8, 3.0), "B")
    for _ in range(r.randint(4, 7)):  # spatter thrown outwards
        a = r.uniform(0, 2 * math.pi)
        d = r.uniform(3.5, 6.5)
        x, y = int(cx + d * math.cos(a)), int(cy + d * math.sin(a))
        c.set(x, y, "b")
        if r.random() < 0.5:
            c.set(x + (1 if math.cos(a) > 0 else -1), y, "B")
    c.rim(lambda ch: ch == "B", "d")
    c.set(int(cx) - 1, int(cy) - 1, "g")
    c.set(int(cx), int(cy) - 1, "b")
    return c


def levels(name_chars, color, alphas):
    """A palette of one colour at a few alpha levels: '.' and then one character a level."""
    p = {"base": "ink"}
    for ch, a in zip(name_chars, alphas):
        p[ch] = list(color) + [a]
    return p


def dithered(w, h, value, chars):
    """Fills a canvas from value(x, y) in 0..1, dithered between len(chars) levels."""
    c = Canvas(w, h)
    n = len(chars)
    for y in range(h):
        for x in range(w):
            v = value(x + 0.5, y + 0.5)
            if v <= 0:
                continue
            level = v * n + (BAYER[y % 4][x % 4] / 16.0 - 0.5)
            k = int(math.floor(level))
            if k >= 1:
                c.set(x, y, chars[min(k, n) - 1])
    return c


LIGHT_CHARS = "123456"


def vision_cone(radius_px=80, span_deg=80):
    half = math.radians(span_deg / 2)
    w = int(2 * radius_px * math.sin(half)) + 2
    w += w % 2
    h = radius_px + 1

    def value(x, y):
        dx, dy = x - w / 2, y
        d = math.hypot(dx, dy)
        if d > radius_px or dy <= 0:
            return 0
        ang = abs(math.atan2(dx, dy))
        if ang > half:
            return 0
        radial = 1 - (d / radius_px) ** 1.6
        edge = min(1.0, (half - ang) / (half * 0.35))
        return 0.85 * radial * edge

    return dithered(w, h, value, LIGHT_CHARS)


def torch(radius_px):
    size = 2 * radius_px

    def value(x, y):
        d = math.hypot(x - radius_px, y - radius_px) / radius_px
        return max(0.0, 1 - d * d) * 0.95

    return dithered(size, size, value, LIGHT_CHARS)


def throb(w=128, h=72):
    """The heartbeat's red edge: clear in the middle, thick at the borders."""
    def value(x, y):
        dx, dy = abs(x - w / 2) / (w / 2), abs(y - h / 2) / (h / 2)
        d = max(dx ** 3, dy ** 3) * 0.6 + (dx * dx + dy * dy) * 0.35
        return max(0.0, min(1.0, (d - 0.25) / 0.7))

    return dithered(w, h, value, LIGHT_CHARS)


def debug_marker():
    c = Canvas(16, 16)
    for x0, y0, dx, dy in ((0, 0, 1, 1), (15, 0, -1, 1), (0, 15, 1, -1), (15, 15, -1, -1)):
        for i in range(4):
            c.set(x0 + dx * i, y0, "m")
            c.set(x0, y0 + dy * i, "m")
    c.hline(6, 9, 7, "m")
    c.hline(6, 9, 8, "m")
    c.vline(7, 6, 9, "m")
    c.vline(8, 6, 9, "m")
    c.set(7, 7, "M")
    c.set(8, 8, "M")
    c.outline("K")
    return c


def add_all(lib):
    lib.palette("water", WATER)
    lib.palette("blood", BLOOD)
    lib.at("effects", "Water pools by wet neighbours",
           note="\"WaterPool\" + the wet sides in the order Top, Right, Bot, Left")
    masks = []
    for bits in range(16):
        masks.append({s for i, s in enumerate(SIDES) if bits & (1 << i)})
    for mask in sorted(masks, key=lambda m: (len(m), pool_name(m))):
        lib.draw(pool_name(mask), pool(mask), "water")
    lib.draw("WaterPoolDrain1", _drain(1), "water")
    lib.draw("WaterPoolDrain2", _drain(2), "water")
    lib.at("effects", "Blood spots")
    for n in range(1, 5):
        lib.draw(f"BloodSpot{n}", blood(n), "blood")
    lib.at("effects", "Light, pulse and markers")
    light = lib.shared("light", levels(LIGHT_CHARS, (1.0, 0.96, 0.86),
                                       [0.06, 0.12, 0.2, 0.28, 0.36, 0.45]))
    lib.draw("VisionCone", vision_cone(), light, pivot=(0.5, 1.0))
    warm = lib.shared("torchlight", levels(LIGHT_CHARS, (1.0, 0.88, 0.62),
                                           [0.06, 0.13, 0.21, 0.3, 0.4, 0.52]))
    for n, radius in enumerate((24, 40, 56, 72)):
        lib.draw(f"Torch{n}", torch(radius), warm)
    red = lib.shared("heartbeat", levels(LIGHT_CHARS, (0.55, 0.0, 0.02),
                                         [0.15, 0.3, 0.45, 0.6, 0.78, 0.95]))
    lib.draw("Throb", throb(), red, ppu=8)
    lib.draw("Debug", debug_marker(), lib.shared("debug", {
        "base": "ink", "m": [1.0, 0.2, 0.9, 0.85], "M": [1.0, 1.0, 1.0, 0.9], "K": [0, 0, 0, 0.6]}))


def _drain(stage):
    """A pool drying up: it shrinks and breaks into spots."""
    c = pool(set(), "drain")
    r = rng("drain", stage)
    for y in range(16):
        for x in range(16):
            d = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
            if c.get(x, y) != "." and (d > 5.5 - stage * 1.6 or r.random() < 0.2 * stage):
                c.set(x, y, "." if r.random() < 0.8 else "k")
    return c
