"""Turns one template's choices (library_data.Template) into its movie (docs/movie-format.md).

Every recipe is fixed arithmetic on those choices, with no randomness: the same choices give
the same movie, byte for byte, on every run.
"""
import math

W, H = 1920, 1080
FPS = 25
HANDOVER = 22  # frames the previous picture takes to leave


def key(*frames):
    """key((0, 1.0), (20, 1.2, "out")) -> key frame list"""
    return [list(f) for f in frames]


def background(pal, radial=False):
    stops = [[0, pal["top"]], [1, pal["bottom"]]]
    if radial:
        return {"kind": "gradient", "radial": True, "from": [960, 420], "to": [960, 1500],
                "stops": stops}
    return {"kind": "gradient", "from": [0, 0], "to": [W * 0.35, H], "stops": stops}


# ---------------------------------------------------------------- hand-over from picture_0

def _mask(n, kind, easing="inout", **extra):
    return {"mask": dict(kind=kind, **extra, invert=True, progress=key((0, 0), (n, 1, easing)))}


# How the previous movie's last picture leaves, over n frames.
HANDOVER_MOVES = {
    "fade": lambda n: {"opacity": key((0, 1), (n, 0, "inout"))},
    "push_left": lambda n: {"x": key((0, 0), (n, -W, "inout"))},
    "push_up": lambda n: {"y": key((0, 0), (n, -H, "inout"))},
    "page": lambda n: dict(anchor=[0, 0.5], turn=key((0, 0), (n, -90, "in")),
                           opacity=key((0, 1), (n - 4, 1), (n, 0, "linear")),
                           shadow={"blur": 40, "offset": [0, 0], "opacity": 0.6}),
    "zoom": lambda n: dict(scale=key((0, 1), (n, 2.4, "in")), opacity=key((0, 1), (n, 0, "in"))),
    "iris": lambda n: _mask(n, "iris", "in"),
    "clock": lambda n: _mask(n, "clock"),
    "blinds": lambda n: _mask(n, "blinds", count=10),
    "blinds_h": lambda n: _mask(n, "blinds", count=8, vertical=True),
    "split": lambda n: _mask(n, "split"),
    "split_v": lambda n: _mask(n, "split", vertical=True),
    "wipe": lambda n: _mask(n, "linear", angle=20, softness=260),
    "wipe_down": lambda n: _mask(n, "linear", angle=90, softness=200),
    "box": lambda n: _mask(n, "box", "out"),
    "push_right": lambda n: {"x": key((0, 0), (n, W, "inout"))},
    "push_down": lambda n: {"y": key((0, 0), (n, H, "inout"))},
    # a card turned over about its middle: the old picture goes edge-on
    "flip": lambda n: dict(turn=key((0, 0), (n, 90, "in")), scale=key((0, 1), (n, 0.9, "in")),
                           shadow={"blur": 40, "offset": [0, 0], "opacity": 0.5}),
    # the old face swings away about its right edge while it travels left
    "cube": lambda n: dict(anchor=[1, 0.5], x=key((0, 0), (n, -W, "inout")),
                           turn=key((0, 0), (n, 70, "inout")),
                           opacity=key((0, 1), (n - 6, 1), (n, 0, "linear"))),
    # a page lifted at its lower right corner and turned over to the left
    "curl": lambda n: dict(anchor=[0, 0.5], turn=key((0, 0), (n, -95, "in")),
                           rotation=key((0, 0), (n, 6, "in")), y=key((0, 0), (n, -40, "in")),
                           shadow={"blur": 60, "offset": [-20, 10], "opacity": 0.55}),
    # the old picture shrinks into a print and is tossed off the bottom
    "toss": lambda n: dict(scale=key((0, 1), (n * 0.55, 0.42, "out"), (n, 0.38, "linear")),
                           rotation=key((0, 0), (n, -14, "in")),
                           y=key((0, 0), (n * 0.45, -30, "out"), (n, 1000, "in")),
                           border={"width": 10, "color": "#ffffff"},
                           shadow={"blur": 30, "offset": [0, 14], "opacity": 0.5}),
    "spin": lambda n: dict(rotation=key((0, 0), (n, 35, "in")),
                           scale=key((0, 1), (n, 0.05, "in")),
                           opacity=key((0, 1), (n - 4, 1), (n, 0, "linear"))),
    "slide_away": lambda n: dict(x=key((0, 0), (n, -W * 0.9, "in")),
                                 y=key((0, 0), (n, -H * 0.55, "in")),
                                 rotation=key((0, 0), (n, -9, "in")),
                                 shadow={"blur": 40, "offset": [0, 16], "opacity": 0.5}),
}
# Push hand-overs carry the new background in beside the leaving picture: (axis, from).
PUSHES = {"push_left": ("x", W), "push_right": ("x", -W), "push_up": ("y", H),
          "push_down": ("y", -H)}


def handover(style):
    """The previous movie's last picture on top, leaving in the given way."""
    p0 = {"kind": "picture", "source": "picture_0", "box": [0, 0, W, H], "end": HANDOVER}
    p0.update(HANDOVER_MOVES[style](HANDOVER))
    return p0


def pushed_background(layer, over):
    if over in PUSHES:
        axis, size = PUSHES[over]
        layer[axis] = key((0, size), (HANDOVER, 0, "inout"))
        layer["parallax"] = 0
    return layer


# ---------------------------------------------------------------- decorations

def _particle_look(style, accent, count):
    if style == "petals":
        return dict(colors=["#ffc4d6", "#ffb3c6", "#ffe5ec", "#fbd3e0"], velocity=[1.2, 2.2],
                    sway=40, spin=2.5, size=[16, 30])
    if style == "snow":
        return dict(colors=["#ffffff", "#f0f8ff"], velocity=[0.4, 2.4], sway=26, spin=0,
                    size=[6, 16])
    if style == "bokeh":
        return dict(colors=[accent + "cc", "#ffffffaa", accent + "88"], velocity=[0.3, -0.6],
                    sway=30, spin=0, size=[40, 110], count=min(count, 22))
    if style == "sparkles":
        return dict(colors=["#fff6d5", accent], velocity=[0.2, -0.4], sway=12, spin=1,
                    size=[14, 30])
    if style == "hearts":
        return dict(colors=["#ff5c8a", "#ff8fab", "#ffc2d1"], velocity=[0.3, -1.6], sway=30,
                    spin=0.6, size=[18, 36])
    raise ValueError(style)


PARTICLE_STYLES = ("petals", "snow", "bokeh", "sparkles", "hearts")


def particles(style, pal, seed, count):
    layer = {"kind": "particles", "style": style, "seed": seed, "count": count,
             "box": [0, -60, W, H + 120], "opacity": key((0, 0), (20, 1, "linear"))}
    layer.update(_particle_look(style, pal["accent"], count))
    return layer


def glow(x, y, r, colour, frames=0, drift=0):
    layer = {"kind": "glow", "box": [x - r, y - r, 2 * r, 2 * r], "color": colour}
    if drift:
        layer.update(x=key((0, -drift / 2), (frames - 1, drift / 2, "sine")),
                     opacity=key((0, 0.25), (frames // 2, 0.75, "sine"), (frames - 1, 0.4, "sine")))
    else:
        # a light that stays put is painted once with the background
        layer["opacity"] = 0.6
    return layer


def frame_lines(pal, inset, start=10):
    return {"kind": "shape", "shape": "rounded_rect",
            "box": [inset, inset, W - 2 * inset, H - 2 * inset],
            "radius": 22, "stroke": {"width": 3, "color": pal["accent"] + "aa"},
            "opacity": key((start, 0), (start + 25, 1, "inout")),
            "scale": key((start, 1.04), (start + 25, 1, "out"))}


def shape(kind, box, colour, start, frames, rotation=0, spin=0.0, **extra):
    layer = {"kind": "shape", "shape": kind, "box": box, "color": colour,
             "opacity": key((start, 0), (start + 15, 1, "inout")),
             "scale": key((start, 0.3), (start + 18, 1, "outback"))}
    if spin:
        layer["rotation"] = key((start, rotation), (frames - 1, rotation + spin, "linear"))
    elif rotation:
        layer["rotation"] = rotation
    layer.update(extra)
    return layer


def stars(spots, accent, frames, start, seed, still):
    """4 to 7 of the spots, as many as the seed picks; the stars spin unless still."""
    out = []
    for i, (x, y, s) in enumerate(spots[: 4 + seed % 4]):
        out.append(shape("star", [x - s / 2, y - s / 2, s, s], accent + "ee", start + 4 * i,
                         frames, spin=0 if still else (40 if i % 2 else -30), inner=0.42))
    return out


def ribbon(pal, y, start=14):
    return {"kind": "shape", "shape": "rect", "box": [0, y, W, 120],
            "color": pal["accent"] + "30", "anchor": [0, 0.5],
            "scale_x": key((start, 0), (start + 30, 1, "out"))}


def decoration(item, pal, frames, seed):
    """The layers of one item of a decoration set (templates/library.toml)."""
    colour = (pal["accent"] if item.get("color") == "accent" else item.get("color", "")) + \
        item.get("alpha", "")
    kind = item["kind"]
    if kind == "glow":
        return [glow(*item["center"], item["radius"], colour)]
    if kind == "frame_lines":
        return [frame_lines(pal, item["inset"])]
    if kind == "shape":
        extra = {"inner": item["inner"]} if "inner" in item else {}
        return [shape(item["shape"], item["box"], colour, item["start"], frames,
                      rotation=item.get("rotation", 0), **extra)]
    if kind == "ribbon":
        return [ribbon(pal, item["y"][seed % len(item["y"])])]
    if kind == "stars":
        return stars(item["spots"], pal["accent"], frames, item["start"],
                     seed + item.get("seed_offset", 0), item.get("still", False))
    raise ValueError("unknown decoration \"%s\"" % kind)


def decorations(items, pal, frames, seed):
    return [layer for item in items for layer in decoration(item, pal, frames, seed)]


# ---------------------------------------------------------------- motion

def drift(a, b, frames):
    """A slow move from a to b over the whole time on screen. The eased stretch reaches a
    little past both ends of the movie, so the move never quite stops while it is shown."""
    reach = round(0.25 * (frames - 1))
    span = frames - 1 + 2 * reach
    k = math.cos(math.pi * reach / span)  # share of a -> b covered inside the movie
    mid = (a + b) / 2
    return key((-reach, round(mid - (mid - a) / k, 4)),
               (frames - 1 + reach, round(mid + (b - mid) / k, 4), "sine"))


def within(track, lo, hi):
    """Keeps the ends of a drift inside what the player accepts (zoom >= 1, pan -1 ... 1)."""
    for k in track:
        k[1] = min(max(k[1], lo), hi)
    return track


# People look out of the upper middle of most photographs: however far a photograph is
# zoomed, this part of it (fractions of its width and height) stays in view.
FACE_ZONE_X = (0.3, 0.7)
FACE_ZONE_Y = (0.12, 0.5)


def keep_faces(pan, zoom, zone):
    """Fits a pan (-1 ... 1 of the spare room) into the range that keeps `zone` in view at the
    largest zoom of the move: a travel that reaches outside it is shortened (or shifted) to
    lie inside, one that does not is left alone."""
    z = max(k[1] for k in zoom)
    spare = 1 - 1 / z
    if spare <= 0:
        return pan
    lo = max(-1.0, 2 * max(0.0, zone[1] - 1 / z) / spare - 1)
    hi = min(1.0, 2 * min(spare, zone[0]) / spare - 1)
    was_lo, was_hi = min(k[1] for k in pan), max(k[1] for k in pan)
    new_lo, new_hi = max(was_lo, lo), min(was_hi, hi)
    if new_lo > new_hi:  # the whole travel lies beyond one end: shift it in
        travel = min(was_hi - was_lo, hi - lo)
        new_lo, new_hi = (hi - travel, hi) if was_lo > hi else (lo, lo + travel)
    for k in pan:
        t = (k[1] - was_lo) / (was_hi - was_lo) if was_hi > was_lo else 0.5
        k[1] = round(new_lo + t * (new_hi - new_lo), 4)
    return pan


def photo(slot, box, pal, look, enter, at, frames, tilt=0.0, motion=0):
    """A photograph card that arrives and keeps moving for as long as it is shown. `motion`
    picks the direction and anchor of its slow move."""
    layer = {"kind": "picture", "source": "picture_%d" % slot, "box": box, "fit": "cover"}
    if look["border"]:
        layer["border"] = {"width": look["border"], "color": pal["border"]}
    if look["radius"]:
        layer["radius"] = look["radius"]
    if look["shadow"]:
        # a tight shadow: the card is painted anew every frame, and every pixel counts
        layer["shadow"] = {"blur": 22, "offset": [0, 10], "opacity": 0.5}
    layer["enter"] = {"move": enter, "at": at, "length": 22,
                      "easing": "outback" if enter in ("drop", "grow") else "out"}
    # direction, anchor and size of the slow move vary from card to card
    anchors = [[0.5, 0.5], [0.2, 0.3], [0.8, 0.7], [0.3, 0.8], [0.7, 0.2], [0.5, 0.9]]
    m = motion % 6
    sign = 1 if motion % 2 == 0 else -1
    if box[3] > box[2]:
        sign *= 1.8  # a narrow card travels further to move as visibly
    layer["anchor"] = anchors[m]
    grow = 0.14 if box[3] > box[2] else 0.1
    z0, z1 = (1.0, 1 + grow) if motion % 3 != 2 else (1 + grow, 1.0)
    layer["scale"] = drift(z0, z1, frames)
    layer["x"] = drift(-60 * sign, 60 * sign, frames)
    layer["y"] = drift(22 * sign, -22 * sign, frames)
    if tilt:
        layer["rotation"] = drift(tilt, tilt + 1.6 * sign, frames)
    return layer


def kenburns(slot, frames, motion, fit="cover", shadow=False):
    """A full-screen photograph in a slow zoom and pan; `motion` picks which way."""
    moves = [((1.0, 1.2), (-1, 1), (0.6, -0.6)), ((1.22, 1.02), (1, -1), (-0.4, 0.5)),
             ((1.02, 1.22), (0.8, -0.8), (-0.8, 0.4)), ((1.2, 1.0), (-0.6, 0.7), (1, -1)),
             ((1.0, 1.22), (-0.5, 0.5), (-1, 1)), ((1.2, 1.0), (1, -1), (0.3, -0.3))]
    (z0, z1), (px0, px1), (py0, py1) = moves[motion % len(moves)]
    if shadow:
        # a portrait shown whole has no room to pan until it is zoomed a little
        # and, being narrow, travels further to move as visibly (its vertical travel is
        # the shortest, since the zoom may not hide the top, where faces are)
        z0, z1 = 1.08 + (z0 - 1) * 1.9, 1.08 + (z1 - 1) * 1.9
    zoom = within(drift(z0, z1, frames), 1, 4)
    layer = {"kind": "picture", "source": "picture_%d" % slot, "box": [0, 0, W, H], "fit": fit,
             "zoom": zoom,
             "pan_x": keep_faces(within(drift(px0, px1, frames), -1, 1), zoom, FACE_ZONE_X),
             "pan_y": keep_faces(within(drift(py0, py1, frames), -1, 1), zoom, FACE_ZONE_Y)}
    if shadow:
        layer["shadow"] = {"blur": 50, "offset": [0, 0], "opacity": 0.55}
    return layer


def camera_tour(boxes, arrived, frames, gather_at):
    """Key frames of a camera that travels to every card in turn, holds on it while it
    drifts closer, and returns to the whole composition before the cards gather."""
    xs, ys, zs = [[0, W / 2]], [[0, H / 2]], [[0, 1.0]]

    def view(cx, cy, z):
        sx, sy = W / 2 * (1 - 1 / z) - 2, H / 2 * (1 - 1 / z) - 2
        return (min(max(cx, W / 2 - sx), W / 2 + sx), min(max(cy, H / 2 - sy), H / 2 + sy), z)

    def put(t, v, easing):
        for track, value in zip((xs, ys, zs), v):
            track.append([t, round(value, 4), easing])

    put(arrived, (W / 2, H / 2, 1.0), "linear")
    t = arrived
    travel = 16
    hold = (gather_at - 20 - arrived) // len(boxes) - travel
    for i, (x, y, w, h) in enumerate(boxes):
        z = max(1.15, min(1.45, 0.8 * W / w, 0.82 * H / h))
        cx, cy = x + w / 2, y + h / 2
        put(t + travel, view(cx, cy, z), "inout")
        drift_x = 30 if i % 2 == 0 else -30
        put(t + travel + hold, view(cx + drift_x, cy + 10, z * 1.05), "sine")
        t += travel + hold
    put(gather_at, (W / 2, H / 2, 1.0), "inout")
    put(frames - 1, view(W / 2 + 20, H / 2, 1.03), "sine")
    for track in (xs, ys, zs):
        track[0] = track[0][:2]
    return {"x": xs, "y": ys, "zoom": zs}


def gather(layer, box, frames, gather_at, tilt, towards):
    """The card drifts toward the middle and settles at a new tilt before the hand-over."""
    x, y, w, h = box
    dx = (W / 2 - (x + w / 2)) * towards
    dy = (H / 2 - (y + h / 2)) * towards
    sign = 1 if tilt >= 0 else -1
    layer["x"] = key((0, -20 * sign), (gather_at, 0, "sine"), (gather_at + 26, dx, "inout"),
                     (frames - 1, dx + 10 * sign, "sine"))
    layer["y"] = key((0, 8), (gather_at, 0, "sine"), (gather_at + 26, dy, "inout"),
                     (frames - 1, dy - 6, "sine"))
    # Cards lie straight while the camera visits them (straight cards are quicker to
    # paint) and turn askew as they gather.
    layer["rotation"] = key((0, 0), (gather_at, 0),
                            (gather_at + 26, tilt * 2.2 + 2 * sign, "inout"),
                            (frames - 1, tilt * 2.2 + 2.6 * sign, "sine"))
    layer["scale"] = key((0, 1.0), (gather_at, 1.03, "sine"), (gather_at + 26, 0.9, "inout"),
                         (frames - 1, 0.92, "sine"))
    return layer


def polaroid(card):
    """Gives a photograph the thick white frame of an instant print, deeper below."""
    w, h = card["box"][2], card["box"][3]
    card["border"] = {"width": max(18, round(w * 0.05)), "color": "#fbfaf5",
                      "bottom": round(h * 0.18)}
    card.pop("radius", None)
    return card


def filmstrip(boxes, travel):
    """A dark strip with sprocket holes behind photographs; it travels with them."""
    top = min(b[1] for b in boxes) - 70
    bottom = max(b[1] + b[3] for b in boxes) + 70
    # the strip reaches well past the last frame, which ends up on the right of the screen
    right = max(b[0] + b[2] for b in boxes) + 700
    strip = {"kind": "shape", "shape": "rect", "box": [-600, top, right + 600, bottom - top],
             "color": "#141414", "x": travel, "enter": {"move": "fade", "at": 6, "length": 16}}
    holes = []
    for row in (top + 18, bottom - 44):
        for i in range((right + 600) // 140):
            holes.append({"kind": "shape", "shape": "rounded_rect", "radius": 5,
                          "box": [-560 + i * 140, row, 60, 26], "color": "#f2efe6",
                          "x": travel, "enter": {"move": "fade", "at": 6, "length": 16}})
    return [strip] + holes


# ---------------------------------------------------------------- templates

def full_screen(t, frames, layers):
    """One photograph over the whole screen, or at its own aspect over the background."""
    zero = t.layout == "full_zero"
    orient = t.slots[0]
    if orient == "heng":
        del layers[1:]  # the photograph covers the whole canvas: nothing below shows
    layers.append(kenburns(1, frames, t.motion, "contain" if zero else "cover",
                           shadow=orient == "shu"))
    return "quanping"


def single_card(t, frames, layers, first):
    card = photo(1, t.boxes[0], t.palette, t.card, t.entrances[0], first, frames, t.tilt, t.motion)
    if t.instant_print:
        polaroid(card)
    layers.append(card)
    return "fangxing" if t.slots[0] == "shuheng" else "card"


def several_cards(t, frames, layers, first):
    """Cards that arrive one after another, visited by the camera, gathered at the end."""
    boxes = t.boxes
    gather_at = frames - 52
    tilts = [-2, 1.5, -1, 2, -1.5, 1]
    look = t.card
    travel = None
    if t.layout == "mosaic":
        tilts = [0] * 6
        look = dict(look, radius=0, shadow=False)  # tiles with narrow seams cast no shadows
    if t.layout == "film":
        look = {"border": 0, "radius": 0, "shadow": False}
        travel = key((0, 0), (frames - 1, -1480, "inout"))
        layers += filmstrip(boxes, travel)
    for i, b in enumerate(boxes):
        enter = {"mosaic": "flip", "polaroid": "drop"}.get(t.layout,
                                                          t.entrances[i % len(t.entrances)])
        card = photo(i + 1, b, t.palette, look, enter, first + 8 * i, frames, tilts[i],
                     t.motion + i)
        if t.layout == "film":
            card["x"] = travel
            card["scale"] = drift(1.0, 1.04, frames)
            card.pop("rotation", None)
            card["enter"]["move"] = "fade"
        else:
            gather(card, b, frames, gather_at, tilts[i], t.gather)
        if t.layout == "polaroid":
            card["enter"]["distance"] = 700
            polaroid(card)
        layers.append(card)
    return "gaoji" if len(set(t.slots)) > 1 else "duozhang"


def camera(t, frames, first):
    arrived = first + 8 * (len(t.boxes) - 1) + 24
    if t.layout == "film":
        # the strip travels past; the camera leans in on the frame at the middle
        return {"zoom": key((0, 1.0), (arrived, 1.0), (frames // 2, 1.25, "inout"),
                            (frames - 40, 1.1, "sine"), (frames - 1, 1.0, "inout"))}
    return camera_tour(t.boxes, arrived, frames, frames - 52)


def template_movie(t):
    """The movie of one template of the library."""
    frames = t.seconds * FPS
    under = decorations(t.decorations.get("under", []), t.palette, frames, t.seed)
    over = decorations(t.decorations.get("over", []), t.palette, frames, t.seed)
    # the background stays where it is under the camera, so it is painted once
    layers = [pushed_background(dict(background(t.palette, t.radial), parallax=0), t.handover)]
    for d in under:
        d["parallax"] = 0
    layers += under
    first = HANDOVER + 2 if t.handover in PUSHES else 10
    if t.layout.startswith("full"):
        category = full_screen(t, frames, layers)
    elif len(t.slots) == 1:
        category = single_card(t, frames, layers, first)
    else:
        category = several_cards(t, frames, layers, first)
    layers += over
    layers.append(particles(t.particles, t.palette, t.seed, 18))
    for layer in layers[len(layers) - len(over) - 1:]:
        layer["parallax"] = 0
    layers.append(handover(t.handover))
    m = movie(t.name, frames, layers, template_block(t, category))
    if len(t.slots) > 1:
        m["camera"] = camera(t, frames, first)
    return m


def movie(name, frames, layers, template):
    return {"format": "solvane-movie", "version": 2, "name": name, "frames": frames,
            "template": template, "layers": layers}


def template_block(t, category):
    return {"mblx": "xiangce", "mbfl": category, "orientation": t.slots,
            "zero_slots": t.layout == "full_zero", "family": t.family,
            "xpjpgmc": "|" + "|".join("picture_%d" % (i + 1) for i in range(len(t.slots))) + "|"}


def closing_movie(gold):
    """The movie that ends every album: the last picture fades into a small heart."""
    frames = 100
    layers = [
        {"kind": "solid", "color": "#000000"},
        {"kind": "picture", "source": "picture_0", "box": [0, 0, W, H],
         "scale": key((0, 1), (80, 1.08, "sine")), "opacity": key((0, 1), (70, 0, "inout"))},
        glow(960, 540, 420, "#ffe7b366", frames, 60),
        dict(particles("sparkles", gold, 3, 30), opacity=key((20, 0), (50, 1), (99, 0.0, "in"))),
        {"kind": "shape", "shape": "heart", "box": [900, 470, 120, 110], "color": "#ffc2d4",
         "opacity": key((30, 0), (50, 1, "inout"), (85, 1), (99, 0, "in")),
         "scale": key((30, 0.5), (55, 1, "outback"), (99, 1.15, "sine"))},
        {"kind": "shape", "shape": "ring", "box": [830, 400, 260, 260], "color": "#ffe7b3aa",
         "inner": 0.96,
         "opacity": key((34, 0), (56, 1, "inout"), (85, 1), (99, 0, "in")),
         "scale": key((34, 0.7), (70, 1.1, "out"))},
    ]
    return {"format": "solvane-movie", "version": 1, "name": "Closing", "frames": frames,
            "layers": layers}
