"""Mock rooms and contact sheets of the sprite library, for looking at the art.

    python3 tools/sprites/preview.py [out dir] [--sheet word,word [--scale N] [--width PX]]

Needs the sprite_sheet tool built (cmake --build --preset debug --target sprite_sheet) and
ImageMagick's convert; writes PNGs (default /tmp/vesper_art) and prints their paths.
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(__file__))
import palettes  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOOL = os.path.join(ROOT, "build", "debug", "sprite_sheet")
SPRITES = os.path.join(ROOT, "assets", "sprites")


def room(kind, furniture=None, hidden=False):
    s = palettes.SUFFIX[kind]
    fl = {"hallway": "Floor", "burned": "FloorBurnedroom"}.get(kind, "Floor" + s)
    F = [fl, fl + "1", fl, fl + "2", fl, fl + "3" if kind != "endroom" else fl + "1", fl]
    td, bd, ld = "TopDoor" + s, "BotDoor" + s, "LeftDoor" + s
    rd = "RightDoor" + s
    if kind == "endroom" and not hidden:
        td, bd, ld, rd = ("TopDoorBurnedroomHaunted", "BotDoorDoorBurnedroom", "LeftDoorBurnedroom",
                          "RightDoorEndroomHaunted")
    if hidden:
        td, bd, ld, rd = (n.replace("Door" + s, "Door" + s + "Hidden") for n in (td, bd, ld, rd))
    if kind == "hallway" and not hidden:
        td = "TopDoor1"
    top = ["OuterTopLeftWall" + s, "TopWall" + s, td, "TopWall" + s, td + "Open", "TopWall" + s,
           "OuterTopRightWall" + s]
    if kind == "hallway":
        top[1], top[3] = "TopWallHallwayArt1", "TopWallHallwayArt2"
    rows = [top]
    furniture = furniture or {}
    for y in range(1, 5):
        row = ["LeftWall" + s] + [F[(x + y) % len(F)] for x in range(1, 6)] + ["RightWall" + s]
        if y == 2:
            row[0], row[6] = ld, rd + "Open"
        if y == 3:
            row[0], row[6] = ld + "Open", rd
        rows.append(row)
    rows.append(["OuterBotLeftWall" + s, "BotWall" + s, bd, "BotWall" + s, bd + "Open",
                 "BotWall" + s, "OuterBotRightWall" + s])
    for (x, y), name in furniture.items():
        rows[y][x] += "+" + name
    return "\n".join(" ".join(r) for r in rows) + "\n"


FURNISHED = {
    "bedroom": {(1, 1): "TopSofaFurnature", (3, 1): "TopCupboardFurnatureHideable",
                (5, 1): "TopDeskTVFurnatureOn1", (1, 4): "LeftDeskRugFurnature",
                (5, 4): "RightChairLampFurnature", (3, 3): "MidDoubleBedFurnature2",
                (1, 2): "LeftTableLampFurnature", (5, 3): "RightCupboardFurnatureHideableOccupied"},
    "hallway": {(2, 1): "MarkDown", (4, 3): "AdamSearching1", (1, 4): "BloodSpot1",
                (2, 3): "WaterPoolRight", (3, 3): "WaterPoolLeft", (5, 2): "GhostDancer2",
                (3, 1): "Torch1", (1, 2): "MirrorGhost", (2, 4): "ShowerGhost", (4, 4): "BedroomGhost",
                (5, 4): "GhostFollower"},
    "bathroom": {(1, 1): "ShowerFurnature", (3, 1): "TopSinkFurnature",
                 (5, 1): "TopToiletFurnature", (1, 4): "LeftSinkFurnature",
                 (5, 4): "RightToiletFurnature"},
    "bathroomHaunted": {(3, 3): "MidShowerHauntedFurnature", (1, 1): "TopDeskHauntedBathroom",
                        (3, 1): "TopPortableTVFurnatureOn2", (5, 1): "TopToiletHauntedBathroom",
                        (1, 4): "LeftDeskHauntedBathroom1", (5, 4): "RightDeskHauntedBathroom2Haunt"},
    "bedroomHaunted": {(3, 3): "MidBedHauntedFurnature", (1, 1): "TopDeskHauntedBedroom",
                       (3, 1): "TopTVDeskHauntedBedroom", (5, 1): "TopDeskHauntedBedroom2",
                       (1, 4): "LeftDeskHauntedBedroom", (5, 4): "RightPhoneDeskHauntedBedroom",
                       (1, 2): "LeftDeskHauntedBedroom2Haunt"},
    "burned": {(3, 3): "MidBurnedroomExitFurnature", (1, 1): "TopCabinetTVBurnedroomFurnatureOn1",
               (3, 1): "TopCupboardFurnatureHideableBurnedroom", (5, 1): "TopCabinetBurnedroomFurnature",
               (1, 4): "LeftCabinetBurnedroomFurnature", (5, 4): "RightCupboardFurnatureHideableBurnedroom",
               (2, 4): "MidBedBurnedroomFurnature"},
    "endroom": {(1, 1): "TopStandaloneTVFurnatureEndroom", (1, 3): "FurnatureBedGameWon",
                (5, 3): "RightCupboardEndroomFurnature"},
}


def render(args, out_png):
    ppm = out_png[:-4] + ".ppm"
    subprocess.run([TOOL, SPRITES, ppm] + args, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["convert", ppm, out_png], check=True)
    os.remove(ppm)
    print(out_png)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("--") else "/tmp/vesper_art"
    os.makedirs(out, exist_ok=True)
    if "--sheet" in sys.argv:
        words = sys.argv[sys.argv.index("--sheet") + 1]
        scale = int(sys.argv[sys.argv.index("--scale") + 1]) if "--scale" in sys.argv else 4
        width = int(sys.argv[sys.argv.index("--width") + 1]) if "--width" in sys.argv else 200
        render(["--scale", str(scale), "--width", str(width), "--only", words], f"{out}/sheet.png")
        return
    for kind in palettes.SUFFIX:
        for hidden in (False, True):
            layout = f"{out}/{kind}{'_hidden' if hidden else ''}.txt"
            with open(layout, "w") as f:
                f.write(room(kind, furniture=None if hidden else FURNISHED.get(kind), hidden=hidden))
            render(["--scale", "4", "--room", layout], layout[:-4] + ".png")


if __name__ == "__main__":
    main()
