"""Writes assets/sprites/README.md: how the art is made, its conventions, and the index of
every sprite by family (the asset tests check that each indexed name exists)."""

HEAD = """# The sprites of Vesperholt

Every picture of the game: rooms (walls, corners, doors, floors), furniture, Mark, the ghosts,
water and blood, light, and the UI's art. The format is the sprite library's (see
`src/engine/render/README.md`): text grids with palettes, `from` / `recolor` / `flip` copies.

**These files are written by a tool**: `python3 tools/sprites/build.py` draws every sprite and
writes `assets/sprites/*.json` and this README. Python 3 is for authoring the art only; the
build and the game read the JSON and never run the tool. Change the art in `tools/sprites/`,
run the tool, look at it (below), and commit both.

Looking at the art: `cmake --build --preset debug --target sprite_sheet`, then
`python3 tools/sprites/preview.py` draws a mock of every room kind, furnished, into
`/tmp/vesper_art/*.png`; `python3 tools/sprites/preview.py --sheet Door,Floor` draws a contact
sheet of the sprites whose names contain those words. (It needs ImageMagick's `convert`.)

## Conventions

- **Scale.** 16 pixels a world unit; a tile is 16 x 16 and its sprite's pivot is its centre.
  Furniture and characters are 16 wide; tall pieces are 16 x 24 with the pivot at `[0.5, 0.3333]`,
  so their lowest 16 rows stand on their tile and the rest rises over the tile above (a wardrobe
  in front of the wall, a ghost's head). Light is bigger (the torch, the cone); screen art
  (`Throb`, `SplashBackdrop`, the eyelids) is 8 pixels a unit.
- **View.** Seen from above and a little from the front: a top wall shows its face under a thin
  cap; a side wall shows its cap and a narrow strip of face leaning into the room; a bottom wall
  only its cap. Light falls from the upper left.
- **Names.** A tile or furniture sprite has exactly the name of the template that uses it, so a
  template is wired with `"SpriteRenderer": {"sprite": "<its own name>"}`. Looks of the same
  object add a word: `Open` (a door's open picture; a wardrobe or a shower's curtain while
  someone steps in or out), `Occupied` (a wardrobe shut on Mark, a shower with its curtain drawn
  round him), `Hidden` (a door broken through a wall: the wall's
  name with its wall word made a door word, `TopWallBedroom` -> `TopDoorBedroomHidden`; corners
  carry a side wall word, so `OuterBotLeftDoorHidden` exists too), `On1`..`On3` (a television's
  static), `Haunt` (a haunting piece at its haunting), `Dead` (the haunted bed and shower once
  their ghost is gone).
- **Left and right.** Pieces against a side wall are drawn for the left wall; the right one is
  the left one mirrored (`flip: "x"`), and so are right walls, corners and doors.
- **Water** is sixteen pieces by wet neighbours: `WaterPool` + the wet sides in the order
  `Top`, `Right`, `Bot`, `Left` (`WaterPoolTopBot`, `WaterPoolRightLeft`, ...), matching the pool
  animator's bools; each piece meets its tile's edge at the same width on every wet side, so
  neighbours join into one puddle. `WaterPoolDrain1`, `WaterPoolDrain2` are a pool drying up.
- **Ghosts** are see-through by their palette's alpha; standing ghosts are 16 x 24.

## Palettes

`ink` holds the colours everything shares (outline, shadow, rubble, stains, glass). Each room kind
has a palette filling the same roles, so one grid serves every room:

| Role | Characters |
|---|---|
| outline, deep shadow, dim doorway | `K` `k` `x` |
| the wall's cap (dark, mid, light) | `a` `b` `c` |
| the wall's face (base, light, dark, accent) | `p` `q` `r` `o` |
| skirting (dark, light) | `t` `u` |
| floor (base, dark, light, gap or grout, accent) | `f` `g` `h` `e` `j` |
| door (dark, mid, light, metal, glint) | `d` `m` `n` `y` `Y` |
| rubble, stains, blood, ember, glass | `i` `I` `s` `S` `B` `J` `w` `W` |

Room palettes: `hallway` (faded wallpaper, boards), `bathroom` (cold tiles, grout), `bedroom`
(warm carpet, wallpaper), `burned` (char, ash, embers), `endroom` (the burned house at dawn);
`bathroomHaunted` and `bedroomHaunted` start from their room and turn sickly. Furniture shares
`furniture` (woods `1`-`4`, fabrics, linen, metals, ceramics, screen and static), recoloured for
the cream, charred, grimy and pale pieces. Characters have `Mark`'s palette written in place,
the ghosts `ghost` (with tints), then `water`, `blood`.

## Wiring

Sorting layers (`assets/project.json`): floors on `Floor`; walls, corners and doors on `Walls`;
furniture on `Furniture`; Mark and the ghosts on `Units`; the torch and the cone on `Vision`;
jump-scare faces on `Jumpscare`.

- Tiles and furniture: the sprite of the template's own name. A door template's children
  `DoorClosed` and `DoorOpen` show `<door>` and `<door>Open`.
- Mark: `MarkDown` ... with `Walk1`, `Walk2` for each facing, `MarkHit`, `MarkDead`.
- The stalker's template `Adam Searching` shows `Adam Searching`; its animations use
  `AdamSearching1`-`3`, `AdamChasing1`-`2`, `AdamAttack1`-`2`, `AdamKillingGhost1`-`2`; its
  child `MaryStruggle` shows `MaryStruggle1`-`2`; its jump scare `AdamJumpScare`. The ending
  ghost: `Adam_Ending`, `AdamEndingAttack`, `AdamEndingJumpScare`.
- Room ghosts: `ShowerGhost`, `MirrorGhost`, `GhostDancer`, `GhostFollower`,
  `PushingGhostFollower`, `BedroomGhost` (and their frames); the companion, `Emma`.
- Water pool templates: `WaterPool` and its joined pieces; blood-spot templates: `BloodSpot1`-`4`.
- The player's children: `Torch` shows `Torch0`-`Torch3` by "Torch Size"; the vision cone
  `VisionCone` (it looks down unrotated, pivot at its point); `Throb` shows `Throb`.
- Debug marker tiles: `Debug`. UI: `SplashBackdrop`, `TopLid`, `BottomLid`,
  `StaticNoise1`-`3` (a tile to repeat), the game-services buttons' icons.

## Index
"""


def write(lib, path):
    out = [HEAD]
    for family, names in lib.families.items():
        if not names:
            continue
        out.append(f"### {family} ({len(names)})\n")
        if family in lib.notes:
            out.append(lib.notes[family] + "\n")
        out.append(" ".join(f"`{n}`" for n in names) + "\n")
    with open(path, "w") as f:
        f.write("\n".join(out))
