"""The ghosts: pale, see-through (their palette carries alpha), hollow-eyed.

Each is built from a few parts (a tapering robe that frays into wisps, a head with empty eye
sockets, long arms, hair) so that its frames share one body. Standing ghosts are 16 x 24 and
stand on their tile: the bottom 16 rows are the tile, the rest rises over the one above.
The stalker also has a 64 x 64 face for the jump scare.
"""
import math

from canvas import Canvas, art, rng

PALETTE = {
    "base": "ink",
    "K": [0.05, 0.04, 0.07, 0.75],
    "W": [0.96, 0.98, 1.0, 0.85], "w": [0.84, 0.88, 0.92, 0.74],
    "v": [0.62, 0.68, 0.76, 0.66], "V": [0.40, 0.45, 0.55, 0.6],
    "z": [0.80, 0.85, 0.92, 0.32], "Z": [0.80, 0.85, 0.92, 0.16],
    "E": "#000000", "e": [0.12, 0.06, 0.1, 0.92], "m": "#14060a",
    "h": [0.05, 0.04, 0.06, 0.92], "H": [0.2, 0.18, 0.24, 0.85],
    "r": "#b01818", "R": "#ff503a", "B": "#5a0a0a",
    "d": [0.55, 0.75, 0.85, 0.6],
}
PIVOT = (0.5, 8 / 24)

# Tints for the other ghosts: same parts, another cast.
SHOWER = {"w": [0.70, 0.82, 0.76, 0.72], "W": [0.86, 0.95, 0.9, 0.8], "v": [0.45, 0.6, 0.55, 0.65],
          "V": [0.3, 0.42, 0.4, 0.6], "z": [0.6, 0.8, 0.78, 0.32]}
MIRROR = {"w": [0.78, 0.86, 0.98, 0.7], "W": [0.94, 0.97, 1.0, 0.85], "v": [0.52, 0.62, 0.84, 0.62],
          "V": [0.34, 0.42, 0.66, 0.58], "z": [0.7, 0.8, 1.0, 0.3]}
DANCER = {"w": [0.92, 0.86, 0.9, 0.62], "W": [1.0, 0.95, 0.98, 0.75], "v": [0.72, 0.6, 0.7, 0.55],
          "V": [0.5, 0.4, 0.5, 0.5], "z": [0.95, 0.85, 0.92, 0.28]}
FOLLOWER = {"w": [0.76, 0.76, 0.72, 0.7], "W": [0.9, 0.9, 0.86, 0.8], "v": [0.52, 0.52, 0.5, 0.64],
            "V": [0.34, 0.34, 0.33, 0.6]}
PUSHING = {"w": [0.86, 0.7, 0.7, 0.72], "W": [0.98, 0.84, 0.84, 0.82], "v": [0.66, 0.45, 0.46, 0.66],
           "V": [0.46, 0.28, 0.3, 0.6]}
ELDER = {"w": [0.88, 0.86, 0.8, 0.7], "W": [0.98, 0.96, 0.9, 0.8], "v": [0.66, 0.64, 0.6, 0.62],
         "H": [0.7, 0.7, 0.72, 0.85], "h": [0.55, 0.55, 0.58, 0.85]}
ENDING = {"w": [0.8, 0.8, 0.84, 0.9], "W": [0.95, 0.95, 0.98, 0.95], "v": [0.55, 0.55, 0.62, 0.88],
          "V": [0.3, 0.3, 0.38, 0.85]}


def robe(c, cx, top, bottom, shoulder, hem, r, fray=3):
    """A body tapering from the shoulders to a ragged hem that thins into wisps."""
    for y in range(top, bottom + 1):
        t = (y - top) / max(1, bottom - top)
        half = shoulder + (hem - shoulder) * t
        x0, x1 = int(round(cx - half)), int(round(cx + half)) - 1
        for x in range(x0, x1 + 1):
            u = (x - x0) / max(1, x1 - x0)
            ch = "W" if u < 0.22 else ("v" if u > 0.72 else "w")
            if y > bottom - fray:
                k = bottom - y
                if (x + y) % 3 == 0 or r.random() < 0.3:
                    ch = "z" if k > 0 else "Z"
            c.set(x, y, ch)
    for x in range(int(cx - hem), int(cx + hem)):  # wisps trailing below
        if r.random() < 0.4:
            c.set(x, bottom + 1, "Z")


def head(c, cx, cy, rx, ry, eyes=2, mouth=1, tilt=0):
    c.ellipse(cx, cy, rx, ry, "w")
    for y in range(c.h):
        for x in range(c.w):
            if c.get(x, y) == "w":
                dx = (x + 0.5 - cx) / rx
                if dx > 0.45:
                    c.set(x, y, "v")
                elif dx < -0.5:
                    c.set(x, y, "W")
    ex = int(cx)
    ey = int(cy) - 1 + tilt
    if eyes:
        for x in (ex - 2, ex + 1):
            c.set(x, ey, "E")
            c.set(x, ey + 1, "E")
            if eyes == 2:  # sunken: a shadow under each socket
                c.set(x, ey + 2, "V")
    if mouth == 1:
        c.set(ex - 1 if ex % 2 else ex, ey + 3, "m")
        c.set(ex - 1 if ex % 2 else ex, ey + 4, "m")
    elif mouth == 2:  # wide open
        c.rect(ex - 1, ey + 3, ex, ey + 5, "E")
        c.set(ex - 2, ey + 4, "m")
        c.set(ex + 1, ey + 4, "m")


def arm(c, x0, y0, x1, y1, ch="v", fingers="V"):
    c.line(x0, y0, x1, y1, ch)
    for dx in (-1, 0, 1):
        c.set(x1 + dx, y1 + 1, fingers)


def finish(c):
    c.outline("K", solid=lambda ch: ch not in ".zZ")
    return c


# The stalker: a tall gaunt man, arms past his knees, lank black hair down both sides of a
# narrow face, eyes that are holes with a red point deep inside, a mouth hanging open and
# blood down his chest and on his hands. Drawn by hand; the frames move his head, his arms and
# the wisps of his hem. On a phone he is some twenty pixels tall, so he is read by his
# silhouette and those few marks: the dark hair framing the pale face, the two red points, the
# black gash of the mouth, the red hands.
ADAM_HEAD = art("""
    ................
    ....KKKKKKKK....
    ...KhhhhhhhhK...
    ..KhhhWwwwhhhK..
    ..KhhEEwwEEvhK..
    ..KhhErwwrEvhK..
    ..KhhVwwwwVvhK..
    ..KhhwwEEwwvhK..
    ..KhKwwEEwvKhK..
    ..KhHKwEEvKHhK..
""")

ADAM_BODY = art("""
    ..KhKWwwwwvKhK..
    .KvKWwwwwwwvKvK.
    .KvKwwvwwvwwKvK.
    .KvKWwwBBwwvKvK.
    .KvKwwvBBvwvKvK.
    .KvKWwwwBwwvKvK.
    .KvKwwwwwwwvKvK.
    .KvKWwwwwwwvKvK.
    .KVKKwwwwwwvKVK.
    KBVKKwwwwwvKKVBK
    KBKBKwzwwzvKBKBK
    .K.K.KzwzwzK.K.K
""")

ADAM_REACH = art("""
    KBK.KhWwwvhK.KBK
    KVVKWwwwwwwvKVVK
    .KvvvWwvwvwvvvK.
    ..KKKwwBBwvKKK..
    ....KWwBBwvK....
    ....KwwwBwvK....
    ....KWwwwwvK....
    ....KwwwwwvK....
    ....KWwwwwvK....
    ....KwwwwwvK....
    ....KwzwwzvK....
    ....KzwzwzzK....
""")

ADAM_SCREAM = art("""
    ................
    .K....KKKK....K.
    KVK..KWwwwK..KVK
    KvK.KWwwwwvK.KvK
    .KvKKwEEwEEKKvK.
    .KvKKwERvERKKvK.
    ..KvKVwEEwVKvK..
    ..KvKwEEEEvKvK..
    ...KvKEEEEKvK...
    ....KKKEEKKK....
""")

HEM = ["....z.Z.z.Z.....", ".....Z.z.Z.z....", "....Z.z.Z.z.....", "......Z...Z....."]


def adam(pose, frame=0):
    c = Canvas(16, 24)
    if pose == "attack":
        c.blit(ADAM_SCREAM, 0, 0)
        c.blit(ADAM_REACH[3:], 0, 10 + 3 - 3)
        c.blit(ADAM_REACH[2:3], 0, 10) if frame else None
    else:
        c.blit(ADAM_HEAD, (-1, 0, 1)[frame % 3] if pose == "search" else 0, 0)
        c.blit(ADAM_REACH if pose == "chase" else ADAM_BODY, 0, 10)
        if pose == "chase":
            c.set(6, 5, "R")
            c.set(9, 5, "R" if frame else "r")
            if frame:  # the hands close
                c.set(0, 11, "K")
                c.set(15, 11, "K")
                c.set(1, 10, "V")
                c.set(14, 10, "V")
        if pose == "grab":  # bent over another ghost, pressing it down
            c.rect(2, 20, 13, 21, "V")
            c.hline(3, 12, 19, "v")
            c.set(4, 20 - frame, "E")
            c.set(10, 20 - frame, "E")
    c.blit([HEM[frame % 4]], 0, 22)
    c.blit([HEM[(frame + 2) % 4].replace("z", "Z")], 0, 23)
    return c


def jump_scare(bloody=False):
    """The stalker's face, filling the screen."""
    c = Canvas(64, 64)
    r = rng("scare", bloody)
    cx, cy = 32, 33
    for y in range(64):
        for x in range(64):
            dx, dy = (x + 0.5 - cx) / 23, (y + 0.5 - cy) / 29
            d = dx * dx + dy * dy
            if d > 1:
                continue
            shade = d + 0.35 * dx + r.random() * 0.12
            c.set(x, y, "W" if shade < 0.1 else "w" if shade < 0.45 else "v" if shade < 0.8 else "V")
    # cheekbones sunk in
    for side in (-1, 1):
        c.ellipse(cx + side * 13, cy + 9, 4, 7, "V")
    # the eyes: deep, empty, a pinprick of red far inside
    for side in (-1, 1):
        ex = cx + side * 9
        c.ellipse(ex, 26, 7, 6, "v")
        c.ellipse(ex, 26.5, 5.5, 5, "e")
        c.ellipse(ex, 27, 4.2, 4, "E")
        c.set(int(ex) - (1 if side < 0 else 0), 27, "r")
        for k in range(3):  # black running from them
            x = int(ex) - 3 + k * 3
            length = r.randint(6, 14)
            for y in range(31, 31 + length):
                c.set(x + (1 if y > 31 + length // 2 and k == 1 else 0), y, "h" if y < 31 + length - 2 else "H")
    # the nose, two slits
    c.set(cx - 2, 36, "E")
    c.set(cx + 1, 36, "E")
    c.set(cx - 2, 37, "e")
    c.set(cx + 1, 37, "e")
    # the mouth hangs open far too long, teeth at the rim
    c.ellipse(cx, 49, 7, 9, "e")
    c.ellipse(cx, 49.5, 5.5, 8, "E")
    for x in range(cx - 5, cx + 6, 2):
        c.set(x, 42 + (abs(x - cx) // 3), "W")
        c.set(x, 56 - (abs(x - cx) // 3), "w")
    # cracks in the skin
    for x0, y0, x1, y1 in ((20, 8, 26, 17), (44, 10, 39, 19), (14, 38, 19, 44), (50, 36, 45, 43)):
        c.line(x0, y0, x1, y1, "V")
    # lank hair over the brow and down the sides
    for i in range(18):
        x = 12 + i * 2 + r.randint(-1, 1)
        top = 3 + abs(32 - x) // 5
        length = r.randint(4, 10) + (14 if abs(32 - x) > 14 else 0)
        for y in range(top, top + length):
            c.set(x + (y - top) // 9, y, "h" if r.random() < 0.8 else "H")
    if bloody:
        c.speckle(r, 0.5, "B", (20, 40, 44, 63), on="wvV")
        for x in (26, 31, 37):
            c.vline(x, 56, 63, "B")
    c.outline("K", solid=lambda ch: ch not in ".zZ")
    return c


# The room ghosts.
def shower_ghost(pose, frame=0):
    """A drowned woman, wet black hair over her face; she rises out of the water."""
    c = Canvas(16, 24)
    r = rng("shower", pose, frame)
    if pose == "rise":
        base = 18 - frame * 3
        head(c, 8, base, 3.2, 3.6, eyes=0, mouth=0)
        for x in range(5, 12):
            for y in range(base - 4, min(23, base + 3 + (x % 3))):
                if c.get(x, y) != "." or y < base:
                    c.set(x, y, "h" if (x + y) % 3 else "H")
        for x in range(2, 15):
            c.set(x, 21, "d" if (x + frame) % 3 else "z")
        return finish(c)
    robe(c, 8, 8, 21, 3, 4.5, r)
    head(c, 8, 5, 3.2, 4, eyes=0, mouth=0)
    for x in range(4, 13):  # hair, hanging straight down over the face
        length = 6 + (3 if x in (4, 5, 11, 12) else 0) + r.randint(0, 2)
        for y in range(1, 1 + length):
            if abs(x - 8) < 4 or y > 3:
                c.set(x, y, "h" if (x * 3 + y) % 4 else "H")
    c.set(7, 6, "w")  # a glimpse of her face between the strands
    c.set(8, 7, "E")
    if pose == "attack":
        arm(c, 5, 9, 1, 6)
        arm(c, 11, 9, 15, 6)
    elif pose == "die":
        c.speckle(r, 0.35 + 0.25 * frame, ".", (0, 0, 15, 23))
    else:
        arm(c, 5, 9, 4, 16)
        arm(c, 11, 9, 12, 16)
    for y in (12, 15, 19):  # she drips
        c.set(4 + y % 3, y + 2, "d")
    return finish(c)


def mirror_ghost(pose, frame=0, small=False):
    """Porcelain-pale, cracked like old glass, one socket far too big."""
    c = Canvas(16, 24)
    r = rng("mirror", pose, frame, small)
    top = 11 if small else 8
    robe(c, 8, top, 21, 2.6 if small else 3, 4 if small else 4.8, r)
    hy = top - 3
    head(c, 8, hy, 3, 3.6, eyes=0, mouth=1)
    c.rect(5, hy - 2, 7, hy, "E")  # the big socket
    c.set(10, hy - 1, "E")
    for x0, y0, x1, y1 in ((9, hy - 3, 11, hy + 2), (4, top + 2, 7, top + 6), (10, top + 4, 12, top + 9)):
        c.line(x0, y0, x1, y1, "V")
    if small:  # the girl: hair in two bunches
        for side in (4, 12):
            c.rect(side - 1, hy - 2, side, hy + 1, "h")
    if pose == "walk":
        arm(c, 5, top + 1, 4 - frame, top + 8)
        arm(c, 11, top + 1, 12 + frame, top + 8)
    elif pose == "attack":
        arm(c, 5, top + 1, 1, top - 2)
        arm(c, 11, top + 1, 15, top - 2)
    else:
        arm(c, 5, top + 1, 5, top + 8)
        arm(c, 11, top + 1, 11, top + 8)
    return finish(c)


def dancer(frame):
    """A ballerina with no face, turning: 0 standing, 1-4 the four steps of her dance."""
    c = Canvas(16, 24)
    r = rng("dancer", frame)
    c.ellipse(8, 14, 6, 2.2, "w")  # the tutu
    c.ellipse(8, 13.5, 6, 1.4, "W")
    for x in range(2, 15, 2):
        c.set(x, 16, "z")
    robe(c, 8, 8, 13, 2, 2.2, r, fray=0)
    c.vline(7, 16, 20, "v")  # legs, one on point
    c.vline(9, 16, 19 if frame in (1, 3) else 20, "v")
    if frame in (1, 3):
        c.line(9, 19, 12, 18, "v")
    c.set(7, 21, "Z")
    head(c, 8, 5, 2.6, 3, eyes=2, mouth=0)
    c.rect(7, 1, 9, 2, "h")  # hair in a bun
    arms = {
        0: ((6, 9, 4, 12), (10, 9, 12, 12)),
        1: ((6, 9, 2, 7), (10, 9, 12, 12)),
        2: ((6, 9, 4, 3), (10, 9, 12, 3)),
        3: ((6, 9, 4, 12), (10, 9, 14, 7)),
        4: ((6, 9, 7, 2), (10, 9, 9, 2)),
    }[frame]
    for a in arms:
        c.line(*a, "v")
    return finish(c)


def follower(frame):
    """Low and hunched, all arms, it scuttles after you."""
    c = Canvas(16, 24)
    r = rng("follower", frame)
    c.ellipse(8, 16, 5, 3.5, "w")
    c.ellipse(9, 15, 3, 2, "W")
    for x in range(3, 14):
        if r.random() < 0.5:
            c.set(x, 19, "z")
    head(c, 6 + frame % 2, 12, 2.6, 2.8, eyes=2, mouth=2)
    for (x0, y0, x1, y1) in ((4, 15, 1, 20 - frame), (12, 15, 15, 20 - (1 - frame % 2)),
                             (6, 17, 4, 21), (11, 17, 13, 21)):
        arm(c, x0, y0, x1, y1)
    return finish(c)


def elder(pose, frame=0):
    """The woman in the haunted bed: long grey hair, her nightgown."""
    c = Canvas(16, 24)
    r = rng("elder", pose, frame)
    if pose == "asleep":  # only her face on the pillow, her hair fanned out around it
        for k in range(9):
            a = math.pi * (0.1 + 0.8 * k / 8)
            c.line(8, 15, int(round(8 - 6 * math.cos(a))), int(round(15 - 5 * math.sin(a))),
                   "h" if k % 2 else "H")
        head(c, 8, 16, 2.6, 3, eyes=0, mouth=1)
        c.hline(6, 7, 15, "V")  # eyes shut
        c.hline(9, 10, 15, "V")
        return finish(c)
    robe(c, 8, 10, 21, 2.6, 5, r)
    c.ellipse(8, 4.6, 4.2, 4.4, "H")  # her hair, behind and around the face
    for x0, x1, length in ((4, 5, 13), (11, 12, 13)):  # falling past her shoulders
        for x in range(x0, x1 + 1):
            c.vline(x, 4, length - (x % 2), "H" if x in (4, 12) else "h")
    head(c, 8, 5.4, 2.6, 3.5, mouth=2 if pose == "attack" else 1)
    c.hline(6, 9, 2, "h")  # the parting
    c.set(8, 2, "H")
    if pose == "attack":
        arm(c, 6, 10, 1, 6)
        arm(c, 10, 10, 15, 6)
    else:
        arm(c, 6, 10, 4 - frame, 17)
        arm(c, 10, 10, 12 + frame, 17)
    return finish(c)


def add_all(lib):
    lib.at("ghosts", "Ghosts: the stalker",
           note="frames of the stalker; the template's own sprite is \"Adam Searching\"")
    P = lib.shared("ghost", PALETTE)
    for i in range(1, 4):
        lib.draw(f"AdamSearching{i}", adam("search", i - 1), P, pivot=PIVOT)
    for i in (1, 2):
        lib.draw(f"AdamChasing{i}", adam("chase", i - 1), P, pivot=PIVOT)
        lib.draw(f"AdamAttack{i}", adam("attack", i - 1), P, pivot=PIVOT)
        lib.draw(f"AdamKillingGhost{i}", adam("grab", i - 1), P, pivot=PIVOT)
    lib.derive("Adam Searching", "AdamSearching1")
    # 64 pixels in the 1.5 units of his standing frames (and on the same pivot): the game over
    # scales him to fill the view by the frame he dies in, and the face then fills it whole.
    lib.draw("AdamJumpScare", jump_scare(), P, ppu=64 / 1.5, pivot=PIVOT)
    lib.derive("Adam_Ending", "AdamChasing1", palette=lib.shared("ghostEnding", {"base": "ghost", **ENDING}))
    lib.derive("AdamEndingAttack", "AdamAttack1", palette=lib.shared("ghostEnding", {"base": "ghost", **ENDING}))
    lib.draw("AdamEndingJumpScare", jump_scare(bloody=True), P)
    lib.at("ghosts", "Ghosts: the room ghosts")
    sp = lib.shared("ghostShower", {"base": "ghost", **SHOWER})
    lib.draw("ShowerGhost", shower_ghost("idle"), sp, pivot=PIVOT)
    for i in (1, 2):
        lib.draw(f"ShowerGhostRise{i}", shower_ghost("rise", i - 1), sp, pivot=PIVOT)
        lib.draw(f"ShowerGhostDie{i}", shower_ghost("die", i - 1), sp, pivot=PIVOT)
    lib.draw("ShowerGhostAttack", shower_ghost("attack"), sp, pivot=PIVOT)
    mp = lib.shared("ghostMirror", {"base": "ghost", **MIRROR})
    lib.draw("MirrorGhost", mirror_ghost("idle"), mp, pivot=PIVOT)
    for i in (1, 2):
        lib.draw(f"MirrorGhostWalk{i}", mirror_ghost("walk", i - 1), mp, pivot=PIVOT)
    lib.draw("MirrorGhostAttack", mirror_ghost("attack"), mp, pivot=PIVOT)
    lib.draw("Emma", mirror_ghost("idle", small=True), mp, pivot=PIVOT)
    for i in (1, 2):
        lib.draw(f"EmmaFloat{i}", mirror_ghost("walk", i - 1, small=True), mp, pivot=PIVOT)
    dp = lib.shared("ghostDancer", {"base": "ghost", **DANCER})
    lib.draw("GhostDancer", dancer(0), dp, pivot=PIVOT)
    for i in range(1, 5):
        lib.draw(f"GhostDancer{i}", dancer(i), dp, pivot=PIVOT)
    fp = lib.shared("ghostFollower", {"base": "ghost", **FOLLOWER})
    lib.draw("GhostFollower", follower(0), fp, pivot=PIVOT)
    for i in (1, 2):
        lib.draw(f"GhostFollowerWalk{i}", follower(i), fp, pivot=PIVOT)
    pp = lib.shared("ghostPushing", {"base": "ghost", **PUSHING})
    lib.derive("PushingGhostFollower", "GhostFollower", palette=pp)
    for i in (1, 2):
        lib.derive(f"PushingGhostFollowerWalk{i}", f"GhostFollowerWalk{i}", palette=pp)
    ep = lib.shared("ghostElder", {"base": "ghost", **ELDER})
    lib.draw("BedroomGhost", elder("idle"), ep, pivot=PIVOT)
    lib.draw("BedroomGhostAsleep", elder("asleep"), ep, pivot=PIVOT)
    for i in (1, 2):
        lib.draw(f"BedroomGhostWalk{i}", elder("walk", i - 1), ep, pivot=PIVOT)
    lib.draw("BedroomGhostAttack", elder("attack"), ep, pivot=PIVOT)
    for i in (1, 2):  # the bedroom ghost caught by the stalker
        lib.derive(f"MaryStruggle{i}", f"BedroomGhostWalk{i}", flip="y" if i == 2 else None,
                   palette=lib.shared("ghostCaught", {"base": "ghost", **ELDER, "w": [0.9, 0.7, 0.7, 0.7]}))
