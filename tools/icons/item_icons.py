#!/usr/bin/env python3
"""Writes data/ui/item-icons.json: one vector icon for every room item, character, pet, investment and
shop item of the data files, under the sprite name each entry names (preview, image, icon).

The icons follow the interface's style: chunky shapes with a dark brown outline on a soft shadow. Room
items and creatures take their colours from their own looks in the data, so each level's furnishings and
each skin show their own palette. Run it again after editing the data files:
    python3 tools/icons/item_icons.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "data")
INK = "#4A3222"
W = 6  # outline width


def load(name):
    with open(os.path.join(ROOT, "config", name)) as f:
        return json.load(f)


def shade(hex_colour, factor):
    """The colour lighter (factor > 1) or darker (< 1)."""
    c = hex_colour.lstrip("#")[:6]
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    if factor >= 1:
        r, g, b = (int(v + (255 - v) * (factor - 1)) for v in (r, g, b))
    else:
        r, g, b = (int(v * factor) for v in (r, g, b))
    return "#%02X%02X%02X" % (min(r, 255), min(g, 255), min(b, 255))


def palette(look, fallback):
    """The look's colours, the biggest parts first (volume of each box or shape)."""
    weighted = {}
    for part in look or []:
        colour = part.get("color")
        if not colour:
            continue
        size = part.get("size", [1, 1, 1])
        volume = 1.0
        for v in size:
            volume *= max(abs(v), 0.05)
        weighted[colour[:7].upper()] = weighted.get(colour[:7].upper(), 0) + volume
    colours = [c for c, _ in sorted(weighted.items(), key=lambda kv: -kv[1])]
    while len(colours) < 3:
        colours.append(fallback[len(colours) % len(fallback)])
    return colours


def circle(cx, cy, r, fill=None, stroke=INK, width=W):
    return shape("circle", [cx, cy, r], fill, stroke, width)


def rect(x, y, w, h, radius=0, fill=None, stroke=INK, width=W):
    return shape("rect", [x, y, w, h, radius], fill, stroke, width)


def poly(points, fill=None, stroke=INK, width=W):
    return shape("polygon", points, fill, stroke, width)


def line(points, stroke=INK, width=W):
    return shape("line", points, None, stroke, width)


def star(cx, cy, outer, inner, n, fill, stroke=None, width=0):
    return shape("star", [cx, cy, outer, inner, n], fill, stroke, width)


def shape(kind, values, fill, stroke, width):
    s = {kind: [round(v, 1) for v in values]}
    if fill:
        s["fill"] = fill
    if stroke and width:
        s["stroke"] = stroke
        s["width"] = width
    return s


def shadow():
    return {"rect": [22, 104, 84, 12, 6], "fill": "#3A27182E"}


def room(c, level):
    floor, wall = c[0], c[1]
    if shade(floor, 1) == shade(wall, 1):
        wall = shade(floor, 1.35)
    return [shadow(),
            poly([64, 100, 112, 76, 64, 52, 16, 76], shade(floor, 1.0)),
            poly([16, 76, 16, 34, 64, 10, 64, 52], shade(wall, 0.92)),
            poly([64, 52, 64, 10, 112, 34, 112, 76], shade(wall, 1.15)),
            rect(80, 30, 18, 18, 3, "#BFE6FF", INK, 4),
            line([89, 30, 89, 48], INK, 3),
            star(40, 40 - level % 3 * 4, 7, 3, 5, "#FFC233")]


def desk(c, level):
    top, accent = c[0], c[1]
    parts = [shadow(),
             rect(22, 62, 84, 14, 5, top),
             line([32, 76, 32, 104], INK, 8), line([96, 76, 96, 104], INK, 8),
             line([32, 76, 32, 102], shade(top, 0.8), 4), line([96, 76, 96, 102], shade(top, 0.8), 4)]
    if level % 2 == 0:
        parts += [rect(44, 26, 40, 30, 5, "#3A4A6A"), rect(50, 31, 28, 20, 3, "#8FD3FF", None, 0),
                  line([64, 56, 64, 62], INK, 6)]
    else:
        parts += [rect(40, 44, 22, 18, 3, shade(accent, 1.1)), rect(66, 38, 20, 24, 3, shade(accent, 0.9))]
    return parts


def bed(c, level):
    frame, cover = c[0], c[1]
    return [shadow(),
            rect(14, 40, 20, 62, 6, shade(frame, 0.9)),
            rect(20, 62, 94, 26, 8, shade(cover, 1.05)),
            rect(20, 80, 94, 14, 5, shade(frame, 1.0)),
            rect(30, 50, 28, 16, 8, "#FFFFFF"),
            line([26, 94, 26, 104], INK, 7), line([108, 94, 108, 104], INK, 7)] + (
        [line([70, 72, 104, 72], shade(cover, 0.8), 4)] if level % 2 else [])


def lamp(c, level):
    body, glow = c[0], c[1]
    return [shadow(),
            circle(64, 44, 30, "#FFE08A40", None, 0),
            poly([40, 54, 48, 22, 80, 22, 88, 54], shade(glow, 1.1) if glow != body else "#FFD166"),
            line([64, 54, 64, 92], INK, 8), line([64, 54, 64, 90], shade(body, 1.0), 4),
            rect(44, 92, 40, 12, 6, shade(body, 0.9))] + (
        [star(64, 38, 8, 3, 4, "#FFFFFF")] if level % 3 == 0 else [])


def shelf(c, level):
    wood = c[0]
    books = ["#FF7A3D", "#34C26A", "#2FA8F5", "#8E5CFF", "#EF4659", "#FFC233"]
    parts = [shadow(), rect(24, 18, 80, 86, 6, shade(wood, 1.0)),
             rect(32, 26, 64, 30, 3, shade(wood, 0.7), None, 0),
             rect(32, 64, 64, 32, 3, shade(wood, 0.7), None, 0),
             line([28, 60, 100, 60], INK, 6)]
    for i in range(3 + level % 3):
        colour = books[(i + level) % len(books)]
        parts.append(rect(36 + i * 11, 30 + (i % 2) * 4, 9, 26 - (i % 2) * 4, 2, colour, INK, 3))
    parts.append(circle(76, 84, 9, "#FFC233", INK, 4))
    return parts


def poster(c, level):
    frame, paint = c[0], c[1]
    motif = level % 4
    parts = [shadow(), rect(22, 18, 84, 84, 6, shade(frame, 0.95)), rect(32, 28, 64, 64, 3, "#FFF3E0", INK, 3)]
    if motif == 0:
        parts += [poly([34, 88, 56, 52, 72, 74, 82, 62, 94, 88], shade(paint, 1.0), None, 0),
                  circle(80, 42, 8, "#FFC233", None, 0)]
    elif motif == 1:
        parts += [star(64, 60, 24, 10, 5, shade(paint, 1.1), INK, 3)]
    elif motif == 2:
        parts += [circle(64, 60, 22, shade(paint, 1.0), INK, 3), line([42, 60, 86, 60], INK, 3),
                  line([64, 38, 64, 82], INK, 3)]
    else:
        parts += [line([38, 80, 54, 58, 68, 70, 90, 40], shade(paint, 0.9), 6), circle(90, 40, 5, "#34C26A", None, 0)]
    return parts


def raccoon(c):
    fur = c[0]
    mask = "#3A2A22"
    return [shadow(),
            poly([30, 44, 34, 14, 54, 32], shade(fur, 0.9)), poly([98, 44, 94, 14, 74, 32], shade(fur, 0.9)),
            circle(64, 62, 38, fur),
            {"rect": [30, 50, 68, 20, 10], "fill": mask},
            circle(50, 60, 7, "#FFFFFF", None, 0), circle(78, 60, 7, "#FFFFFF", None, 0),
            circle(51, 61, 3.5, "#1A1010", None, 0), circle(79, 61, 3.5, "#1A1010", None, 0),
            {"rect": [44, 74, 40, 22, 11], "fill": shade(fur, 1.5)},
            circle(64, 78, 5, "#1A1010", None, 0)]


def robot(c):
    body = c[0]
    return [shadow(),
            line([64, 26, 64, 12], INK, 5), circle(64, 12, 6, "#EF4659", INK, 4),
            rect(26, 26, 76, 60, 16, body),
            rect(36, 40, 56, 24, 12, "#2A2A3A"),
            circle(52, 52, 6, "#8FE3FF", None, 0), circle(76, 52, 6, "#8FE3FF", None, 0),
            rect(46, 88, 36, 14, 6, shade(body, 0.8)),
            line([54, 74, 74, 74], INK, 4)]


def investment(key):
    if key == "lemonade":
        return [shadow(), poly([40, 34, 88, 34, 80, 102, 48, 102], "#FFF3B0"),
                poly([43, 52, 85, 52, 80, 102, 48, 102], "#FFD23F", None, 0), line([72, 34, 82, 12], INK, 5),
                circle(88, 36, 14, "#FFE066"), line([80, 36, 96, 36], "#E0B400", 3)]
    if key == "bakery":
        return [shadow(), rect(22, 58, 84, 40, 18, "#E9A15C"), line([44, 64, 50, 90], "#B86A2A", 5),
                line([62, 62, 66, 92], "#B86A2A", 5), line([80, 64, 84, 90], "#B86A2A", 5),
                circle(64, 40, 14, "#FF7A3D"), star(64, 40, 7, 3, 5, "#FFFFFF")]
    if key == "workshop":
        return [shadow(), circle(40, 76, 22, None), circle(88, 76, 22, None), circle(40, 76, 4, INK, None, 0),
                circle(88, 76, 4, INK, None, 0), line([40, 76, 60, 50, 88, 76], "#EF4659", 7),
                line([60, 50, 54, 38], INK, 6), {"gear": [64, 28, 14, 9, 8], "fill": "#9AA5B1", "stroke": INK, "width": 4}]
    if key == "cafe":
        return [shadow(), rect(30, 44, 54, 56, 12, "#FFFFFF"), {"arc": [86, 70, 14, 270, 450], "stroke": INK, "width": 7},
                rect(36, 52, 42, 14, 6, "#8B5A3C", None, 0), line([48, 20, 52, 34], "#BBA9DA", 5),
                line([62, 18, 64, 34], "#BBA9DA", 5)]
    if key == "studio":
        return [shadow(), rect(18, 46, 92, 46, 22, "#8E5CFF"), line([36, 69, 52, 69], "#FFFFFF", 6),
                line([44, 61, 44, 77], "#FFFFFF", 6), circle(84, 62, 6, "#FFC233", None, 0),
                circle(96, 74, 6, "#34C26A", None, 0)]
    if key == "factory":
        return [shadow(), poly([18, 102, 18, 54, 44, 68, 44, 54, 70, 68, 70, 40, 110, 40, 110, 102], "#9AA5B1"),
                rect(84, 16, 14, 26, 3, "#EF4659"), circle(98, 10, 6, "#DDD2C680", None, 0),
                {"gear": [52, 86, 12, 8, 8], "fill": "#FFC233", "stroke": INK, "width": 4}]
    if key == "bank":
        return [shadow(), poly([16, 44, 64, 16, 112, 44], "#FFC233"), rect(20, 44, 88, 10, 3, "#FFE7A8"),
                rect(28, 56, 12, 36, 3, "#FFF3E0"), rect(58, 56, 12, 36, 3, "#FFF3E0"),
                rect(88, 56, 12, 36, 3, "#FFF3E0"), rect(18, 92, 92, 12, 3, "#FFE7A8")]
    if key == "spaceport":
        return [shadow(), poly([64, 10, 82, 40, 82, 84, 46, 84, 46, 40], "#FFFFFF"),
                circle(64, 46, 9, "#8FD3FF"), poly([46, 62, 30, 90, 46, 84], "#EF4659"),
                poly([82, 62, 98, 90, 82, 84], "#EF4659"), poly([54, 84, 74, 84, 64, 108], "#FFC233", None, 0)]
    return [shadow(), circle(64, 60, 40, "#FFC233"), star(64, 60, 20, 9, 5, "#CF8A0A")]


def shop(icon):
    coin = lambda x, y, r: [circle(x, y, r, "#FFC233"), star(x, y, r * 0.45, r * 0.2, 5, "#E0940E")]
    bolt = lambda x, y, fill: poly([x + 6, y, x - 10, y + 26, x, y + 26, x - 6, y + 48, x + 14, y + 18, x + 4, y + 18],
                                   fill, INK, 4)
    if icon == "icon_tap_x2":
        return [shadow()] + coin(48, 66, 28) + coin(80, 54, 28)
    if icon == "icon_tap_x30":
        return [shadow(), rect(28, 84, 56, 16, 8, "#FFC233"), rect(28, 68, 56, 16, 8, "#FFDD73"),
                rect(28, 52, 56, 16, 8, "#FFC233"), bolt(92, 18, "#8E5CFF")]
    if icon == "icon_hold":
        return [shadow(), {"arc": [64, 58, 42, 200, 520], "stroke": "#34C26A", "width": 8},
                circle(64, 58, 26, "#FFE7A8"), circle(64, 58, 10, "#FF7A3D")]
    if icon in ("icon_invest_x30", "icon_invest_x600"):
        big = icon.endswith("600")
        return [shadow(), rect(22, 78, 18, 24, 3, "#FFC233"), rect(48, 62, 18, 40, 3, "#FFC233"),
                rect(74, 44, 18, 58, 3, "#FFC233"), line([24, 64, 56, 40, 98, 18], "#1E8A48", 8),
                poly([108, 10, 104, 34, 86, 18], "#1E8A48")] + ([bolt(36, 10, "#8E5CFF")] if big else [])
    if icon == "icon_pet":
        return robot(["#2FA8F5"])
    return [shadow(), circle(64, 60, 40, "#FFC233")]


def main():
    icons = {}
    builders = {"Room": room, "Workplace": desk, "Bed": bed, "Lamp": lamp, "Shelf": shelf, "Posters": poster}
    warm = ["#C98B55", "#FF9D5E", "#FFC233"]
    for level_index, level in enumerate(load("levels.json")["levels"]):
        for item in level["itemsList"]:
            name = item.get("preview")
            build = builders.get(item["type"])
            if name and build:
                icons[name] = build(palette(item.get("look"), warm), level_index)
    creatures = load("creatures.json")
    for character in creatures["characters"]:
        if character.get("preview"):
            icons[character["preview"]] = raccoon(palette(character.get("look"), ["#9AA5B1"]))
    for pet in creatures["pets"]:
        if pet.get("preview"):
            icons[pet["preview"]] = robot(palette(pet.get("look"), ["#9AA5B1"]))
    for item in load("investments.json")["itemsData"]:
        if item.get("image"):
            icons[item["image"]] = investment(item["key"])
    for item in load("shop.json")["itemsData"]:
        if item.get("icon"):
            icons[item["icon"]] = shop(item["icon"])

    out = {"icons": {name: {"size": [128, 128], "shapes": shapes} for name, shapes in icons.items()}}
    path = os.path.join(ROOT, "ui", "item-icons.json")
    with open(path, "w") as f:
        f.write("{\n  \"icons\": {\n")
        entries = []
        for name, icon in out["icons"].items():
            shapes = ",\n".join("      " + json.dumps(s) for s in icon["shapes"])
            entries.append("    %s: { \"size\": [128, 128], \"shapes\": [\n%s\n    ] }" % (json.dumps(name), shapes))
        f.write(",\n".join(entries))
        f.write("\n  }\n}\n")
    print("%d icons written to %s" % (len(icons), os.path.relpath(path)))


if __name__ == "__main__":
    main()
