"""Reads the template library's data file (templates/library.toml) into one finished choice
per template.

Every choice a template line leaves out is picked from its family's lists by a hash of the
template's name and the choice's name: never by the line's position or by another template,
so adding, removing or moving a line changes nothing about any other template.
"""
import dataclasses
import hashlib
import re
import tomllib

from movie_recipes import HANDOVER_MOVES, PARTICLE_STYLES

ORIENTATIONS = ("heng", "shu", "shuheng")
ENTRANCES = ("fade", "rise", "drop", "left", "right", "grow", "shrink", "flip", "spin")
COLLECTIONS = ("mosaic", "film", "polaroid")
FULL_LAYOUTS = ("full", "full_zero")
# a tilted instant print lies this far askew, one way or the other
KEEPSAKE_TILTS = (-2.5, 2)


class DataError(Exception):
    """A fault in the data file, worded for the person who edits it."""


@dataclasses.dataclass
class Template:
    number: int | None   # None: not given yet, the generator gives the next free one
    name: str
    family: str
    seconds: int
    layout: str          # "full", "full_zero", "cards" or one of COLLECTIONS
    slots: list          # orientation word of every slot
    boxes: list          # [x, y, width, height] of every card (none for full layouts)
    palette: dict        # top, bottom, accent, border
    radial: bool         # the background gradient is radial
    handover: str
    particles: str
    entrances: list      # of the cards in turn: the template's own first, then its family's
    tilt: float
    motion: int
    seed: int
    card: dict           # border, radius, shadow
    gather: float
    instant_print: bool  # the single card is an instant print
    decorations: dict    # "under" and "over" lists


def slug(name):
    """The part of a source's file name that comes from the template's name."""
    return "".join(c.lower() if c.isalnum() else "_" for c in name).strip("_")


def file_name(number, name):
    return "%03d_%s.json" % (number, slug(name))


def number_of(file):
    """The package number a source's file name starts with, or None."""
    m = re.match(r"(\d+)_.+\.json$", file)
    return int(m.group(1)) if m else None


def name_hash(name, choice):
    digest = hashlib.sha256(("%s\n%s" % (name, choice)).encode("utf-8")).digest()
    return int.from_bytes(digest[:8], "big")


def pick(name, choice, options):
    return options[name_hash(name, choice) % len(options)]


def load(path):
    with open(path, "rb") as fh:
        try:
            data = tomllib.load(fh)
        except tomllib.TOMLDecodeError as e:
            raise DataError("%s: %s" % (path, e)) from None
    for section in ("templates", "palettes", "decorations", "families", "classes",
                    "collections"):
        if section not in data:
            raise DataError("%s: the section \"%s\" is missing" % (path, section))
    templates = []
    for line in data["templates"]:
        try:
            templates.append(resolve(line, data))
        except KeyError as e:
            raise DataError("template \"%s\": the field %s is missing from its family or class"
                            % (line.get("name"), e)) from None
    for what, key in (("name", lambda t: t.name), ("file name", lambda t: slug(t.name)),
                      ("number", lambda t: t.number)):
        seen = {}
        for t in templates:
            k = key(t)
            if k is not None and k in seen:
                raise DataError("templates \"%s\" and \"%s\" have the same %s"
                                % (seen[k], t.name, what))
            seen[k] = t.name
    return data, templates


def one_of(owner, what, value, allowed):
    if value not in allowed:
        raise DataError("%s: unknown %s \"%s\" (known: %s)"
                        % (owner, what, value, ", ".join(sorted(allowed))))
    return value


def resolve(line, data):
    name = line.get("name")
    if not isinstance(name, str) or not slug(name):
        raise DataError("a template line without a name: %s" % line)
    owner = "template \"%s\"" % name
    known = {"number", "name", "family", "class", "palette", "background", "handover",
             "particles", "entrance", "placement", "tilt", "motion", "seed"}
    for field in line:
        if field not in known:
            raise DataError("%s: unknown field \"%s\"" % (owner, field))
    number = line.get("number")
    if number is not None and (not isinstance(number, int) or number < 1):
        raise DataError("%s: the number must be a whole number from 1 up" % owner)
    family = one_of(owner, "family", line.get("family"), data["families"])
    fam = data["families"][family]
    cls_name = one_of(owner, "class", line.get("class"), data["classes"])
    cls = data["classes"][cls_name]

    def choice(field, options):
        return line[field] if field in line else pick(name, field, options)

    layout = cls.get("layout", "cards")
    if layout == "collection":
        layout = one_of("family \"%s\"" % family, "collection", fam["collection"], COLLECTIONS)
        boxes = data["collections"][layout]
        slots = ["heng"] * len(boxes)
    elif layout in FULL_LAYOUTS:
        boxes, slots = [], cls["slots"]
    else:
        placements = cls["placements"]
        placement = choice("placement", range(len(placements)))
        if placement not in range(len(placements)):
            raise DataError("%s: class \"%s\" has placements 0 to %d"
                            % (owner, cls_name, len(placements) - 1))
        boxes = placements[placement]["boxes"]
        slots = placements[placement].get("slots", cls.get("slots"))
    if not slots or any(s not in ORIENTATIONS for s in slots):
        raise DataError("%s: the slots must be %s" % (owner, ", ".join(ORIENTATIONS)))
    if boxes and len(boxes) != len(slots):
        raise DataError("%s: %d boxes for %d slots" % (owner, len(boxes), len(slots)))

    palette = one_of(owner, "palette", choice("palette", fam["palettes"]), data["palettes"])
    instant_print = bool(cls.get("keepsake")) and fam["instant_prints"]
    decorations = one_of("family \"%s\"" % family, "decoration set", fam["decorations"],
                         data["decorations"])
    return Template(
        number=number, name=name, family=family, seconds=cls["seconds"],
        layout=layout, slots=list(slots), boxes=boxes, palette=data["palettes"][palette],
        radial=one_of(owner, "background", choice("background", ("linear", "radial")),
                      ("linear", "radial")) == "radial",
        handover=one_of(owner, "hand-over", choice("handover", fam["handovers"]), HANDOVER_MOVES),
        particles=one_of(owner, "particles", choice("particles", fam["particles"]),
                         PARTICLE_STYLES),
        entrances=entrance_order(one_of(owner, "entrance", choice("entrance", fam["entrances"]),
                                        ENTRANCES), fam["entrances"]),
        tilt=choice("tilt", KEEPSAKE_TILTS if instant_print else (0,)),
        # only the motion's remainder by 6 tells moves apart
        motion=choice("motion", range(6)),
        seed=choice("seed", range(1000000)),
        card=fam["card"], gather=fam["gather"], instant_print=instant_print,
        decorations=data["decorations"][decorations])


def entrance_order(own, family_entrances):
    if own in family_entrances:
        k = family_entrances.index(own)
        return family_entrances[k:] + family_entrances[:k]
    return [own] + family_entrances
