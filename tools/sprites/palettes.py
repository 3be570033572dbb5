"""The colours of the house, one palette per room kind.

Every room palette fills the same roles, so a tile drawn for one room can be recoloured for
another:

  K k x         outline black, deep shadow, dim doorway
  a b c         the wall's top seen from above: dark, mid, light
  p q r o       the wall's face: base, light, dark, accent (pattern, band)
  t u           skirting: dark, light
  f g h e j     the floor: base, dark, light, gap or grout, accent
  d m n y Y     a door: dark, mid, light, metal, metal glint
  i I           rubble: plaster, lath/brick (ash in the burned rooms)
  s S B J       stain dark, stain light, blood, ember
  w W           glass, glass glint
"""

INK = {
    ".": "transparent",
    "K": "#0b090c",
    "k": "#15111a",
    "x": "#221c24",
    "i": "#b4a894",
    "I": "#6a4a36",
    "s": "#3a3020",
    "S": "#5c5236",
    "B": "#5a1010",
    "J": "#ffc24a",
    "w": "#5f7d8e",
    "W": "#b9d3de",
}

ROOMS = {
    "hallway": {
        "a": "#241a18", "b": "#3a2b27", "c": "#4f3c35",
        "p": "#756447", "q": "#8a7753", "r": "#584a36", "o": "#a6925f",
        "t": "#2f221c", "u": "#5b4434",
        "f": "#5a3e2b", "g": "#46301f", "h": "#6c4c35", "e": "#24170f", "j": "#7c5b41",
        "d": "#3b2418", "m": "#5c3a24", "n": "#7a5233", "y": "#a8874a", "Y": "#e0c27a",
    },
    # A room's plain door is set well apart from its wall's face: the bathroom's is stained wood
    # (a painted one was lost in its pale tiles), the bedroom's dark walnut on the wallpaper.
    "bathroom": {
        "a": "#27302e", "b": "#3b4745", "c": "#55625e",
        "p": "#a9bcaf", "q": "#d2ded4", "r": "#869b8e", "o": "#4f6e60",
        "t": "#46584f", "u": "#7b9488",
        "f": "#a7b9ad", "g": "#889c90", "h": "#cbd8ce", "e": "#5d6f67", "j": "#7a9487",
        "d": "#4a3222", "m": "#6c4a32", "n": "#8c6646", "y": "#9aa3a6", "Y": "#eef3f4",
    },
    "bedroom": {
        "a": "#261916", "b": "#3a2520", "c": "#52362b",
        "p": "#74443a", "q": "#8a5646", "r": "#5c3329", "o": "#b08a55",
        "t": "#3d251b", "u": "#6b4530",
        "f": "#6b3a35", "g": "#582d2a", "h": "#7e4a42", "e": "#46211f", "j": "#946048",
        "d": "#1e120c", "m": "#33200f", "n": "#553620", "y": "#b0904e", "Y": "#e8cc80",
    },
    "burned": {
        "a": "#15100e", "b": "#2c2420", "c": "#413631",
        "p": "#5d5149", "q": "#72645a", "r": "#4a3f38", "o": "#6a3a22",
        "t": "#261c18", "u": "#4c3a2f",
        "f": "#4d3a2e", "g": "#3c2c23", "h": "#5e4836", "e": "#1a120f", "j": "#e8641e",
        "d": "#1f1612", "m": "#33241b", "n": "#4a3526", "y": "#6b5a40", "Y": "#9a8050",
        "i": "#9c938b", "I": "#726963",
    },
    "endroom": {
        "a": "#2a2a33", "b": "#3d3e48", "c": "#575967",
        "p": "#8a8790", "q": "#a5a2a9", "r": "#6c6974", "o": "#c4baa2",
        "t": "#4a4850", "u": "#7a7782",
        "f": "#7b7468", "g": "#655e55", "h": "#948c7f", "e": "#3d3731", "j": "#b8ae9a",
        "d": "#4d4650", "m": "#6a6270", "n": "#8a8290", "y": "#a89a80", "Y": "#e2d6b8",
        "i": "#8f8a86", "I": "#5b5652",
    },
}

# Haunted rooms start from their ordinary room and turn sickly.
HAUNTED = {
    "bathroomHaunted": ("bathroom", {
        "p": "#9ea585", "q": "#b9bd98", "r": "#7b8566", "o": "#46513c",
        "t": "#3d4a38", "u": "#66735a",
        "f": "#8f9679", "g": "#727b5f", "h": "#aab08e", "e": "#3b4533", "j": "#66704f",
        "d": "#3a2c20", "m": "#54402e", "n": "#6e563e", "y": "#7d7a64", "Y": "#c9c49a",
        "s": "#3b3a1e", "S": "#6f6c3b", "B": "#5e1414",
    }),
    "bedroomHaunted": ("bedroom", {
        "p": "#5c4941", "q": "#6f594e", "r": "#473630", "o": "#7b6e48",
        "t": "#2f221b", "u": "#55402f",
        "f": "#54403d", "g": "#42302d", "h": "#644d48", "e": "#30221f", "j": "#6c5744",
        "d": "#1a130e", "m": "#2c2019", "n": "#46362a", "y": "#857547", "Y": "#b3a26a",
        "s": "#2b2216", "S": "#55482c", "B": "#571212",
    }),
}

# Room kind -> suffix of its tile names.
SUFFIX = {
    "hallway": "",
    "bathroom": "Bathroom",
    "bedroom": "Bedroom",
    "burned": "Burnedroom",
    "bathroomHaunted": "BathroomHaunted",
    "bedroomHaunted": "BedroomHaunted",
    "endroom": "Endroom",
}


def add_all(lib):
    lib.at("palettes")
    lib.palette("ink", INK)
    for name, colors in ROOMS.items():
        lib.palette(name, colors, base="ink")
    for name, (base, colors) in HAUNTED.items():
        lib.palette(name, colors, base=base)
