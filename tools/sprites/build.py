"""Writes the game's sprite library: assets/sprites/*.json and the index in its README.

    python3 tools/sprites/build.py

Authoring only; the game reads the JSON this writes, and the build never runs it.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(__file__))

import mark  # noqa: E402
import palettes  # noqa: E402
import pictures  # noqa: E402
import readme  # noqa: E402
import doors  # noqa: E402
import effects  # noqa: E402
import floors  # noqa: E402
import furnish  # noqa: E402
import furniture_other  # noqa: E402
import furniture_rooms  # noqa: E402
import ghosts  # noqa: E402
import ui  # noqa: E402
import walls  # noqa: E402
from library import Library  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sprites")


def rooms(lib):
    for kind, suffix in palettes.SUFFIX.items():
        lib.at("room_" + kind, "Walls and corners: " + kind)
        w = walls.add_room(lib, kind, suffix, kind)
        lib.at("room_" + kind, "Doors: " + kind)
        if kind != "endroom":  # the ending room's doors are story doors
            walls.add_doors(lib, kind, suffix, kind)
        lib.at("room_" + kind, "Doors cut through walls: " + kind)
        walls.add_hidden(lib, kind, suffix, kind, w)
        lib.at("room_" + kind, "Floors: " + kind)
        floors.add_floors(lib, kind, kind)


def main():
    lib = Library()
    palettes.add_all(lib)
    rooms(lib)
    # The ending room's plain doors wear the burned room's doors.
    lib.at("endroom_doors", "Doors: ending room")
    for side in ("Top", "Bot", "Left", "Right"):
        for look in ("", "Open"):
            lib.derive(side + "DoorEndroom" + look, side + "DoorBurnedroom" + look)
    lib.at("pictures", "Hallway pictures")
    pictures.add_pictures(lib)
    lib.at("doors", "Numbered and story doors")
    doors.add_all(lib)
    lib.at("furniture", "Furniture: bedrooms and the story rooms")
    lib.palette("furniture", furnish.PALETTE)
    furniture_rooms.add_all(lib)
    lib.at("furniture_baths", "Furniture: bathrooms, the haunted rooms, the burned room")
    furniture_other.add_all(lib)
    lib.at("characters", "Mark")
    mark.add_all(lib)
    ghosts.add_all(lib)
    effects.add_all(lib)
    ui.add_all(lib)
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".json"):
            os.remove(os.path.join(OUT, f))
    for path in lib.write(OUT):
        print("wrote", os.path.relpath(path, ROOT))
    readme.write(lib, os.path.join(OUT, "README.md"))
    print("wrote", os.path.relpath(os.path.join(OUT, "README.md"), ROOT), "with",
          sum(len(n) for n in lib.families.values()), "sprites indexed of", len(lib.sprites))


if __name__ == "__main__":
    main()
