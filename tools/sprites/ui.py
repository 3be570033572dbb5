"""UI art: the title card's backdrop, the eyelids that open on each floor, the static-noise
overlay and the game-services buttons' icons.
"""
import math

from canvas import Canvas, rng
from effects import BAYER

NIGHT = {
    "base": "ink",
    "0": "#07060b", "1": "#0d0c16", "2": "#141424", "3": "#1c1d33", "4": "#262844",
    "m": "#d8d4c0", "M": "#f2efe0", "n": "#9a9888",
    "h": "#030305", "w": "#e8b858", "W": "#ffe6a0",
    "f": "#191a26", "F": "#262838",
}


def backdrop(w=128, h=72):
    """Night over the house: a dithered sky, the moon, the house with one window lit, fog."""
    r = rng("backdrop")
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            v = (y / h) * 4.2 + BAYER[y % 4][x % 4] / 16.0 - 0.5
            c.set(x, y, "01234"[max(0, min(4, int(v)))])
    for _ in range(40):  # a few stars
        c.set(r.randint(0, w - 1), r.randint(0, h // 2), "n")
    c.ellipse(100, 16, 7, 7, "m")
    c.ellipse(98, 14, 5, 5, "M")
    c.set(103, 18, "n")
    c.set(101, 20, "n")
    # the house: a gabled block on a rise, a tower at its side
    ground = h - 12
    c.rect(0, ground, w - 1, h - 1, "h")
    for x in range(w):
        c.vline(x, ground - int(3 * math.sin(x / 20.0) + 3), ground, "h")
    c.rect(40, 34, 84, ground, "h")
    for i in range(12):
        c.hline(40 + i * 2 - 2, 84 - i * 2 + 2, 34 - i, "h")
    c.rect(76, 18, 84, 34, "h")
    for i in range(5):
        c.hline(76 + i, 84 - i, 18 - i, "h")
    c.vline(80, 8, 13, "h")
    c.rect(50, 24, 52, 30, "h")  # chimney
    for x, y in ((46, 40), (58, 40), (70, 40), (46, 50), (70, 50)):
        c.rect(x, y, x + 3, y + 4, "1")  # dark windows
    c.rect(58, 50, 61, 54, "w")  # the one that is lit
    c.rect(59, 51, 60, 52, "W")
    c.vline(60, 50, 54, "h")
    c.rect(79, 24, 81, 27, "1")
    # dead trees
    for tx, th in ((14, 26), (112, 22)):
        c.vline(tx, ground - th, ground, "h")
        c.vline(tx + 1, ground - th + 4, ground, "h")
        for k in range(5):
            y = ground - th + 3 + k * 4
            c.line(tx, y, tx - 4 - k % 3, y - 4, "h")
            c.line(tx + 1, y + 2, tx + 5 + k % 2, y - 2, "h")
    for y in range(ground - 4, h):  # fog along the ground
        for x in range(w):
            if (x // 6 + y) % 3 == 0 or r.random() < 0.25:
                if c.get(x, y) == "h":
                    c.set(x, y, "F" if y > ground - 1 and r.random() < 0.5 else "f")
    return c


LID = {"base": "ink", "s": "#100707", "S": "#221010", "T": "#3a1a16", "e": "#6a3028",
       "l": "#050304"}

# The lid's edge is a shallow almond: its lowest point in the middle, LID_EDGE of the way down,
# rising by LID_CURVE toward the sides. Laid over the screen, the lid is stretched about the
# screen's edge (its pivot), so as its height shrinks the opening grows from the middle outward;
# while it covers most of the screen the two lids overlap and the eyes are shut.
LID_EDGE, LID_CURVE = 0.78, 0.18


def eyelid(w=128, h=64, lashes=True):
    """The top eyelid: dark skin, warmer toward the almond-shaped edge where light comes through
    it, a fold above the edge and lashes hanging from it. Without lashes, turned over, it is
    the bottom one."""
    c = Canvas(w, h)
    edge = []
    for x in range(w):
        t = (x + 0.5 - w / 2) / (w / 2)
        y = min(h - 1, int(h * LID_EDGE + h * LID_CURVE * t * t))
        edge.append(y)
        for yy in range(0, y + 1):
            # darker away from the edge: an ordered dither between three shades
            v = (y - yy) / 14.0 + BAYER[yy % 4][x % 4] / 16.0
            c.set(x, yy, "T" if v < 0.7 else "S" if v < 1.6 else "s")
        c.set(x, y, "e")
        fold = y - 7 - int(3 * (1 - t * t))  # the crease of the lid, higher in the middle
        if 0 <= fold and abs(t) < 0.85:
            c.set(x, fold, "s")
    for x in range(2, w - 2, 3) if lashes else ():
        y = edge[x]
        if y >= h - 3:
            continue
        length = 3 + (x * 7) % 4
        lean = -1 if x < w / 2 else 1
        for k in range(1, length):
            c.set(x + (lean if k > length // 2 else 0), y + k, "l")
    return c


NOISE = {"base": "ink", "a": [0.8, 0.8, 0.8, 0.12], "b": [0.95, 0.95, 0.95, 0.22],
         "c": [0.1, 0.1, 0.1, 0.16], "d": [0.5, 0.5, 0.5, 0.08]}


def static_noise(frame, size=32):
    r = rng("noise", frame)
    c = Canvas(size, size)
    for y in range(size):
        streak = r.random() < 0.08
        for x in range(size):
            v = r.random()
            if streak:
                c.set(x, y, "b" if v < 0.6 else "a")
            elif v < 0.12:
                c.set(x, y, "b")
            elif v < 0.3:
                c.set(x, y, "a")
            elif v < 0.45:
                c.set(x, y, "c")
            elif v < 0.55:
                c.set(x, y, "d")
    return c


ICONS = {"base": "ink", "g": "#c9a84e", "G": "#f2d98a", "s": "#9aa0a8", "S": "#dfe3e8",
         "b": "#7a5230", "r": "#8e2a22", "R": "#c0483a", "w": "#e8e4dc", "k": "#2a2630"}


def icon(kind):
    c = Canvas(16, 16)
    if kind in ("leaderboard", "runleaderboard"):  # three podium steps, a star above the top
        c.rect(1, 9, 4, 14, "s")
        c.rect(6, 5, 9, 14, "g")
        c.rect(11, 11, 14, 14, "b")
        c.hline(1, 4, 9, "S")
        c.hline(6, 9, 5, "G")
        c.set(7, 8, "G")
        c.vline(7, 7, 9, "w")
        c.set(8, 1, "G")
        c.hline(7, 9, 2, "G")
        c.set(8, 3, "G")
    else:  # a medal on its ribbon
        c.line(4, 0, 7, 6, "r")
        c.line(5, 0, 8, 6, "R")
        c.line(11, 0, 8, 6, "r")
        c.line(10, 0, 7, 6, "R")
        c.ellipse(8, 10.5, 4.2, 4.2, "g")
        c.ellipse(7.5, 10, 2.6, 2.6, "G")
        c.set(8, 10, "g")
        c.set(7, 9, "w")
    if kind.startswith("run"):  # a stopwatch badge: the runs of the free game
        c.ellipse(12.5, 12.5, 3.3, 3.3, "w")
        c.set(12, 8, "k")
        c.vline(12, 10, 12, "k")
        c.hline(12, 14, 12, "k")
    c.outline("K")
    return c


def add_all(lib):
    lib.at("ui", "UI art")
    night, lid = lib.shared("night", NIGHT), lib.shared("eyelid", LID)
    noise, icons = lib.shared("noise", NOISE), lib.shared("icons", ICONS)
    lib.draw("SplashBackdrop", backdrop(), night, ppu=8)
    lib.draw("TopLid", eyelid(), lid, ppu=8, pivot=(0.5, 1.0))
    lib.draw("BottomLid", eyelid(lashes=False).flipy(), lid, ppu=8, pivot=(0.5, 0.0))
    for n in (1, 2, 3):
        lib.draw(f"StaticNoise{n}", static_noise(n), noise)
    lib.draw("LeaderboardIcon", icon("leaderboard"), icons)
    lib.draw("RunLeaderboardIcon", icon("runleaderboard"), icons)
    lib.draw("AchievementsIcon", icon("achievements"), icons)
    lib.draw("RunAchievementsIcon", icon("runachievements"), icons)
