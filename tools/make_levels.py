#!/usr/bin/env python3
"""Writes the twelve level scenes, assets/scenes/level01.json .. level12.json.

Each level is a square world of land cut by water: a Terrain with the water areas, a trigger
volume tagged "water" under each area's surface (deep enough that only something down in the
water touches it, never a boat or a prey standing on the bank), the crocodile rig, the main
camera, the level interface, the prey of the level's hint and scenery that gives the land some
cover. Prey are placed from a fixed seed, so running this again gives the same files; the game
loads the files, not this script.

    python3 tools/make_levels.py          # rewrites the scenes in place
    python3 tools/make_levels.py --check  # exits 1 if a scene differs from what it would write
"""

import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "assets" / "scenes"

HALF_SIZE = 60.0        # the world is [-60, 60] in X and Z
WATER_LEVEL = -0.3      # the water surface; the bed lies 1.2 below the land
PREY_ZONE = 11.0        # a land prey wanders within this distance of where it is placed
CROCODILE_START = (0.0, -24.0)
SAFE_START = 16.0       # no prey this close to the crocodile when the level starts

# Per level: water areas [minX, minZ, maxX, maxZ], prey counts and boats. Levels 7 to 12 mix
# all kinds and put boats on a wide river; every level holds more prey than its target.
LEVELS = {
    1: {"water": [[-60, -6, 60, 4]], "humans": 3},
    2: {"water": [[-60, 4, 60, 12]], "sheep": 4},
    3: {"water": [[-12, -60, -4, 60]], "zebras": 5},
    4: {"water": [[-60, -8, 60, 2], [18, 20, 34, 34]], "humans": 6},
    5: {"water": [[10, -60, 18, 60]], "sheep": 7},
    6: {"water": [[-60, -4, 60, 4], [-10, 22, 10, 40]], "zebras": 8},
    7: {"water": [[-60, -10, 60, 8]], "humans": 2, "sheep": 2, "zebras": 1, "boats": ["BoatPink"]},
    8: {"water": [[-60, -8, 60, 10]], "humans": 2, "sheep": 2, "zebras": 2, "boats": ["BoatBlack"]},
    9: {"water": [[-60, -10, 60, 8]], "humans": 3, "sheep": 2, "zebras": 2,
        "boats": ["BoatPink", "BoatBlack"]},
    10: {"water": [[-60, -9, 60, 9], [-40, 30, -20, 48]], "humans": 3, "sheep": 3, "zebras": 2,
         "boats": ["BoatBlack", "BoatPink"]},
    11: {"water": [[-60, -10, 60, 8]], "humans": 3, "sheep": 3, "zebras": 3,
         "boats": ["BoatPink", "BoatBlack"]},
    12: {"water": [[-60, -10, 60, 10]], "humans": 3, "sheep": 3, "zebras": 3,
         "boats": ["BoatPink", "BoatBlack", "BoatPink"]},
}

CATCH_TARGET = {1: 1, 2: 2, 3: 3, 4: 4, 5: 4, 6: 5, 7: 5, 8: 6, 9: 7, 10: 8, 11: 9, 12: 10}

# Scenery: solid trunks and rocks the crocodile must go round, and bushes and reeds to look at.
# Crowns, palm fronds and bushes carry view-only colliders: nothing bumps into them, but the
# follow camera sees them and keeps in front of them, so they never hide the crocodile.
TRUNK = {"shape": "Capsule", "radius": 0.5, "height": 5, "center": [0, 2.5, 0]}
CROWN = {"shape": "Sphere", "radius": 1.5, "center": [0, 3.0, 0], "layer": "ViewOnly"}
PALM_TRUNK = {"shape": "Capsule", "radius": 0.4, "height": 6, "center": [0, 3, 0]}
FRONDS = {"shape": "Box", "size": [3.8, 1.0, 3.8], "center": [0.5, 3.8, 0], "layer": "ViewOnly"}
ROCK = {"shape": "Sphere", "radius": 1.0, "center": [0, 0.4, 0]}
BUSH = {"shape": "Sphere", "radius": 0.95, "center": [0, 0.45, 0], "layer": "ViewOnly"}
SCENERY = [("Tree", "TreeModel", 8, [TRUNK, CROWN]),
           ("Palm", "PalmModel", 6, [PALM_TRUNK, FRONDS]),
           ("Rock", "RockModel", 6, [ROCK]),
           ("Bush", "BushModel", 10, [BUSH])]
REEDS = 10


def in_rect(rect, x, z, margin=0.0):
    return rect[0] - margin <= x <= rect[2] + margin and rect[1] - margin <= z <= rect[3] + margin


def on_land(water, x, z, margin):
    limit = HALF_SIZE - 3.0
    if abs(x) > limit or abs(z) > limit:
        return False
    return not any(in_rect(r, x, z, margin) for r in water)


def far_from(points, x, z, distance):
    return all(math.hypot(x - px, z - pz) >= distance for px, pz in points)


def land_point(rng, water, taken, spacing, margin=3.0, away_from_start=SAFE_START):
    for _ in range(2000):
        x = round(rng.uniform(-HALF_SIZE + 4, HALF_SIZE - 4), 1)
        z = round(rng.uniform(-HALF_SIZE + 4, HALF_SIZE - 4), 1)
        if (on_land(water, x, z, margin) and far_from(taken, x, z, spacing)
                and math.hypot(x - CROCODILE_START[0], z - CROCODILE_START[1]) >= away_from_start):
            taken.append((x, z))
            return x, z
    raise SystemExit("no room on land")


def zone(x, z):
    clip = HALF_SIZE - 2
    return [round(max(-clip, x - PREY_ZONE), 1), round(max(-clip, z - PREY_ZONE), 1),
            round(min(clip, x + PREY_ZONE), 1), round(min(clip, z + PREY_ZONE), 1)]


def boat_points(water, count):
    """Spots on the widest water area's middle line, spread out along it."""
    widest = max(water, key=lambda r: min(r[2] - r[0], r[3] - r[1]))
    along_x = (widest[2] - widest[0]) >= (widest[3] - widest[1])
    points = []
    for i in range(count):
        t = (i + 1) / (count + 1)
        if along_x:
            x = widest[0] + 20 + (widest[2] - widest[0] - 40) * t
            z = (widest[1] + widest[3]) / 2
        else:
            x = (widest[0] + widest[2]) / 2
            z = widest[1] + 20 + (widest[3] - widest[1] - 40) * t
        points.append((round(x, 1), round(z, 1)))
    return points


def water_volume(index, rect):
    width = rect[2] - rect[0]
    depth = rect[3] - rect[1]
    return {"template": "WaterVolume", "name": "WaterVolume%d" % index,
            "position": [(rect[0] + rect[2]) / 2, 0, (rect[1] + rect[3]) / 2],
            "fields": {"Collider": {"size": [width, 3.2, depth]}}}


# Every third zebra is a sprinter that only nitro catches; the rest run a little slower than
# the walking crocodile, so a patient hunter corners them.
FAST_ZEBRA_RUN_SPEED = 7.5


def prey(template, name, x, z, rng, fast=False):
    agent = {"area": zone(x, z)}
    if fast:
        agent["runSpeed"] = FAST_ZEBRA_RUN_SPEED
    return {"template": template, "name": name, "position": [x, 0, z],
            "rotation": [0, rng.randrange(0, 360, 15), 0],
            "fields": {"PreyAgent": agent}}


def apart(a, b, gap):
    return a[2] + gap <= b[0] or b[2] + gap <= a[0] or a[3] + gap <= b[1] or b[3] + gap <= a[1]


def level(index):
    spec = LEVELS[index]
    water = spec["water"]
    # Water volumes are triggers and would sense each other, and a crocodile crossing from one
    # into another would leave the first after entering the second and walk in the water: keep
    # the areas well apart.
    for i, a in enumerate(water):
        for b in water[i + 1:]:
            if not apart(a, b, 8.0):
                raise SystemExit("level %d: water areas %s and %s are too close" % (index, a, b))
    rng = random.Random(1000 + index)
    objects = [
        {"template": "LevelInterface"},
        {"template": "LevelCamera", "position": [CROCODILE_START[0], 4, CROCODILE_START[1] - 8]},
        {"template": "CrocodileRig", "position": [CROCODILE_START[0], 0, CROCODILE_START[1]]},
        # The best run's crocodile, see-through, racing this one (riverbite/Game.cpp).
        {"template": "GhostCrocodile", "position": [CROCODILE_START[0], 0, CROCODILE_START[1]]},
        {"name": "Ground", "components": [
            {"type": "Terrain", "halfSize": HALF_SIZE, "waterLevel": WATER_LEVEL, "waterDepth": 1.2,
             "shoreWidth": 2.0, "waterAreas": water}]},
        {"name": "WaterSurface", "position": [0, WATER_LEVEL, 0],
         "children": [{"template": "WaterSurfaceModel"}]},
    ]
    objects += [water_volume(i + 1, rect) for i, rect in enumerate(water)]

    taken = [CROCODILE_START]
    total = 0
    if spec.get("humans"):
        # The crying of running humans plays from here; silent until a human runs.
        objects.append({"name": "SoundOBJCrying", "components": [
            {"type": "AudioSource", "clip": "crying", "mute": True}]})
    for template, key, name in (("HumanPrey", "humans", "Human"), ("SheepPrey", "sheep", "Sheep"),
                                ("ZebraPrey", "zebras", "Zebra")):
        for n in range(spec.get(key, 0)):
            x, z = land_point(rng, water, taken, 7.0)
            fast = template == "ZebraPrey" and n % 3 == 2
            objects.append(prey(template, "%s%d" % (name, n + 1), x, z, rng, fast))
            total += 1
    # The crocodile starts facing the nearest prey, so the player sees something to hunt.
    first = min(taken[1:], key=lambda p: (p[0] - CROCODILE_START[0]) ** 2 + (p[1] - CROCODILE_START[1]) ** 2)
    yaw = math.degrees(math.atan2(first[0] - CROCODILE_START[0], first[1] - CROCODILE_START[1]))
    yaw = round(yaw % 360.0, 1)
    behind = (round(CROCODILE_START[0] - 8 * math.sin(math.radians(yaw)), 1),
              round(CROCODILE_START[1] - 8 * math.cos(math.radians(yaw)), 1))
    objects[1]["position"] = [behind[0], 4, behind[1]]
    objects[2]["rotation"] = [0, yaw, 0]
    objects[3]["rotation"] = [0, yaw, 0]
    for n, (template, (x, z)) in enumerate(zip(spec.get("boats", []),
                                               boat_points(water, len(spec.get("boats", []))))):
        objects.append({"template": template, "name": "BoatSpot%d" % (n + 1),
                        "position": [x, WATER_LEVEL, z], "rotation": [0, rng.randrange(60, 120, 10), 0]})
        total += 2
    if total <= CATCH_TARGET[index]:
        raise SystemExit("level %d holds %d prey for a target of %d" % (index, total, CATCH_TARGET[index]))

    for name, model, count, colliders in SCENERY:
        for n in range(count):
            x, z = land_point(rng, water, taken, 4.0, margin=2.5, away_from_start=14.0)
            entry = {"name": "%s%d" % (name, n + 1), "position": [x, 0, z],
                     "rotation": [0, rng.randrange(0, 360, 15), 0],
                     "children": [{"template": model}]}
            entry["components"] = [dict({"type": "Collider"}, **c) for c in colliders]
            objects.append(entry)
    for n in range(REEDS):
        rect = water[n % len(water)]
        along_x = (rect[2] - rect[0]) >= (rect[3] - rect[1])
        side = n % 2
        if along_x:
            x = round(rng.uniform(max(rect[0], -50), min(rect[2], 50)), 1)
            z = rect[1] - 0.8 if side == 0 else rect[3] + 0.8
        else:
            z = round(rng.uniform(max(rect[1], -50), min(rect[3], 50)), 1)
            x = rect[0] - 0.8 if side == 0 else rect[2] + 0.8
        objects.append({"name": "Reeds%d" % (n + 1), "position": [x, 0, z],
                        "children": [{"template": "ReedsModel"}]})

    if index == 12:
        objects.append({"template": "EndOfGamePanel"})
    return {"settings": {"interfaceCamera": "InterfaceCamera"}, "objects": objects}


def compact(value, indent=0):
    """JSON with one scene object per line where it fits, so diffs stay readable."""
    text = json.dumps(value, separators=(", ", ": "))
    if len(text) + indent <= 110 or not isinstance(value, (dict, list)):
        return text
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + compact(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + compact(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main():
    check = "--check" in sys.argv[1:]
    differ = []
    for index in range(1, 13):
        path = SCENES / ("level%02d.json" % index)
        text = compact(level(index)) + "\n"
        if check:
            if not path.exists() or path.read_text() != text:
                differ.append(path.name)
        else:
            path.write_text(text)
    if differ:
        print("out of date: " + ", ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
