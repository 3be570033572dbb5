"""Collects palettes and sprites by output file and writes them as the game's sprite JSON.

Each entry remembers the file it goes to (assets/sprites/<file>.json) and the family it is listed
under in the README's index. Sprites drawn on a Canvas are written as rows; families made from
another sprite are written with "from", "recolor", "flip" or "palette" so the files stay short.
"""
import json
from collections import OrderedDict


class Library:
    def __init__(self):
        self.palettes = OrderedDict()  # name -> (file, dict)
        self.sprites = OrderedDict()  # name -> (file, dict)
        self.families = OrderedDict()  # family -> [names]
        self.notes = {}  # family -> one line for the index
        self.file = None
        self.family = None

    # Where the next entries go.
    def at(self, file, family=None, note=None):
        self.file = file
        if family:
            self.family = family
            self.families.setdefault(family, [])
            if note:
                self.notes[family] = note
        return self

    def palette(self, name, colors, base=None):
        assert name not in self.palettes, name
        body = OrderedDict()
        if base:
            body["base"] = base
        body.update(colors)
        self.palettes[name] = (self.file, body)

    def shared(self, name, colors):
        """Registers a palette the first time it is asked for; returns its name."""
        if name not in self.palettes:
            colors = dict(colors)
            base = colors.pop("base", None)
            self.palette(name, colors, base=base)
        return name

    def _add(self, name, body, listed):
        assert name not in self.sprites, "sprite defined twice: " + name
        self.sprites[name] = (self.file, body)
        if listed:
            self.families[self.family].append(name)

    def draw(self, name, canvas, palette, ppu=None, pivot=None, listed=True):
        body = OrderedDict()
        body["palette"] = palette
        if ppu is not None and ppu != 16:
            body["pixelsPerUnit"] = ppu
        if pivot is not None:
            body["pivot"] = [round(pivot[0], 4), round(pivot[1], 4)]
        body["rows"] = canvas.rows() if hasattr(canvas, "rows") else list(canvas)
        self._add(name, body, listed)

    def derive(self, name, source, recolor=None, flip=None, palette=None, pivot=None, listed=True):
        body = OrderedDict()
        body["from"] = source
        if palette:
            body["palette"] = palette
        if recolor:
            body["recolor"] = OrderedDict(recolor)
        if flip:
            body["flip"] = flip
        if pivot is not None:
            body["pivot"] = [round(pivot[0], 4), round(pivot[1], 4)]
        self._add(name, body, listed)

    def has(self, name):
        return name in self.sprites

    # Writing.
    def write(self, folder):
        files = OrderedDict()
        for name, (file, body) in self.palettes.items():
            files.setdefault(file, {"palettes": OrderedDict(), "sprites": OrderedDict()})
            files[file]["palettes"][name] = body
        for name, (file, body) in self.sprites.items():
            files.setdefault(file, {"palettes": OrderedDict(), "sprites": OrderedDict()})
            files[file]["sprites"][name] = body
        written = []
        for file, content in files.items():
            path = f"{folder}/{file}.json"
            with open(path, "w") as out:
                out.write(render_file(content))
            written.append(path)
        return written


def _one_line(value):
    return json.dumps(value, separators=(", ", ": "))


def render_file(content):
    out = ["{"]
    sections = [k for k in ("palettes", "sprites") if content[k]]
    for si, section in enumerate(sections):
        out.append(f'  "{section}": {{')
        items = list(content[section].items())
        for i, (name, body) in enumerate(items):
            comma = "," if i + 1 < len(items) else ""
            if section == "palettes" or "rows" not in body:
                out.append(f"    {json.dumps(name)}: {_one_line(body)}{comma}")
                continue
            head = OrderedDict((k, v) for k, v in body.items() if k != "rows")
            out.append(f"    {json.dumps(name)}: {{")
            for k, v in head.items():
                out.append(f"      {json.dumps(k)}: {_one_line(v)},")
            out.append('      "rows": [')
            rows = body["rows"]
            for j, r in enumerate(rows):
                out.append(f"        {json.dumps(r)}{',' if j + 1 < len(rows) else ''}")
            out.append("      ]")
            out.append(f"    }}{comma}")
        out.append("  }" + ("," if si + 1 < len(sections) else ""))
    out.append("}")
    return "\n".join(out) + "\n"
