#!/usr/bin/env python3
"""Writes damaged and hostile copies of the game's scenes, for the scene fuzz target's seeds.

A fuzzer that flips bytes rarely gets past the JSON parser; these copies keep the structure of
a real level (objects, components, fields, template copies) and change it the way a broken
tool, a careless edit or an attacker would: values of the wrong type or beyond any limit, keys
lost or unknown, components that are numbers, objects that are lists, template names too long
to be a file's, copies fanned out past the object limit, nesting past the depth limit, scales
compounding past a float, everything in one spot, parts of other levels spliced in, and text cut
short or spoiled. Each copy gets one to four such changes; the same seed writes the same files.

    python3 tools/mutate_levels.py OUT_DIR [--count N] [--seed S]

The fuzz half of scripts/test replays the copies (tests/fuzz/run.sh --generated) and then
fuzzes from them; every one must run clean.
"""

import argparse
import copy
import json
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "assets" / "scenes"
TEMPLATES = ROOT / "assets" / "templates"

# libFuzzer reads no more of an input than this (tests/fuzz/run.sh, -max_len).
MAX_BYTES = 256 * 1024

HOSTILE_NUMBERS = [0, -0.0, 1, -1, 0.5, 1e6, -1e6, 1000001, 1e12, -1e12, 1e38, 3.5e38, 1e308,
                   -1e308, 2**31 - 1, 2**31, -2**31 - 1, 2**53 + 1, 2**63, 2**64, 5e-324, 1e-45]
HOSTILE_TEXTS = ["", " ", "T" * 300, "x" * 5000, "\u0000", "a\nb\r\"c\\", "\u202e\U0001f40a",
                 "../scenes/level01", "/proc/self/pagemap", "/dev/zero", "level01.json", "con",
                 "Crocodile", "Player", "water", "[0]", "a/b[7]", "Boat[99]/Hull"]
HOSTILE_VALUES = [None, True, False, [], {}, [1, 2], [1, 2, 3, 4, 5], {"type": 7},
                  [[0, 0, 0]] * 3, {"x": 1, "y": 2, "z": 3}, [None, None, None]]
WRONG_TEMPLATE_FIELDS = [5, [], "Collider", {"Collider": 5}, {"Collider": [1, 2]},
                         {"NoSuchType": {"a": 1}}, {"Collider": {"radius": 1e308}},
                         {"Collider": {"": None}}]


def as_list(value):
    """A list field as a list, whatever an earlier change made of it."""
    return value if isinstance(value, list) else []


def load_scenes():
    scenes = {}
    for path in sorted(SCENES.glob("*.json")):
        data = json.loads(path.read_text())
        if isinstance(data, dict) and isinstance(data.get("objects"), list):
            scenes[path.name] = data
    return scenes


def nodes(value, out, depth=0):
    """Every (container, key) below `value`, for picking a place to change."""
    if depth > 60:
        return out
    items = value.items() if isinstance(value, dict) else enumerate(value) \
        if isinstance(value, list) else []
    for key, child in items:
        out.append((value, key))
        nodes(child, out, depth + 1)
    return out


def scene_objects(value, out, depth=0):
    """Every object dict of a scene (top-level objects and children), with the list it is in."""
    if depth > 60 or not isinstance(value, list):
        return out
    for index, item in enumerate(value):
        if isinstance(item, dict):
            out.append((value, index))
            scene_objects(item.get("children"), out, depth + 1)
    return out


class Mutator:
    def __init__(self, rng, scenes):
        self.rng = rng
        self.scenes = scenes
        self.types = sorted({c["type"] for s in scenes.values()
                             for c in self.walk_components(s["objects"])})
        self.templates = sorted(p.stem for p in TEMPLATES.glob("*.json"))

    @staticmethod
    def walk_components(objects):
        stack = list(objects)
        while stack:
            item = stack.pop()
            if not isinstance(item, dict):
                continue
            for component in as_list(item.get("components")):
                if isinstance(component, dict) and isinstance(component.get("type"), str):
                    yield component
            stack.extend(as_list(item.get("children")))

    def hostile(self):
        pool = self.rng.choice([HOSTILE_NUMBERS, HOSTILE_TEXTS, HOSTILE_VALUES])
        return copy.deepcopy(self.rng.choice(pool))

    def pick(self, places):
        return self.rng.choice(places) if places else None

    # ---- Changes to the tree. Each returns False when it found nothing to change.

    def hostile_value(self, scene):
        place = self.pick(nodes(scene, []))
        if place is None:
            return False
        container, key = place
        container[key] = self.hostile()
        return True

    def wrong_type(self, scene):
        place = self.pick(nodes(scene, []))
        if place is None:
            return False
        container, key = place
        value = container[key]
        container[key] = self.rng.choice([[value], {"value": value}, json.dumps(value), None])
        return True

    def lose_key(self, scene):
        places = [(c, k) for c, k in nodes(scene, []) if isinstance(c, dict)]
        place = self.pick(places)
        if place is None:
            return False
        del place[0][place[1]]
        return True

    def unknown_key(self, scene):
        place = self.pick(scene_objects(as_list(scene.get("objects")), []))
        if place is None:
            return False
        place[0][place[1]][self.rng.choice(["colour", "", "name ", "Template"])] = self.hostile()
        return True

    def object_as_list(self, scene):
        place = self.pick(scene_objects(as_list(scene.get("objects")), []))
        if place is None:
            return False
        container, index = place
        container[index] = self.rng.choice([list(container[index].values()), 7, "object", None])
        return True

    def bad_component(self, scene):
        components = list(self.walk_components(as_list(scene.get("objects"))))
        if not components:
            return False
        component = self.rng.choice(components)
        choice = self.rng.randrange(4)
        if choice == 0:
            component["type"] = self.rng.choice(self.types)  # its fields now belong to no one
        elif choice == 1:
            component["type"] = self.hostile()
        elif choice == 2:
            field = self.rng.choice([k for k in component if k != "type"] or ["radius"])
            component[field] = self.hostile()
        else:
            for obj_list, index in scene_objects(as_list(scene.get("objects")), []):
                where = as_list(obj_list[index].get("components"))
                for at, entry in enumerate(where):
                    if entry is component:
                        where[at] = self.rng.choice([7, [], "Collider", None])
        return True

    def bad_template(self, scene):
        copies = [(c, i) for c, i in scene_objects(as_list(scene.get("objects")), []) if "template" in c[i]]
        place = self.pick(copies)
        if place is None:
            return False
        item = place[0][place[1]]
        choice = self.rng.randrange(3)
        if choice == 0:
            item["template"] = self.rng.choice(HOSTILE_TEXTS + ["T" * 4000])
        elif choice == 1:
            item["template"] = self.rng.choice(self.templates)
        else:
            item["fields"] = copy.deepcopy(self.rng.choice(WRONG_TEMPLATE_FIELDS))
        return True

    def fan_out(self, scene):
        """Copies of a template, enough to pass the object limit when the template is large."""
        if not isinstance(scene.get("objects"), list):
            return False
        templ = self.rng.choice(self.templates)
        count = self.rng.choice([50, 400, 2000, 8000])
        scene["objects"].extend({"template": templ, "name": "Copy%d" % i} for i in range(count))
        return True

    def nest_deep(self, scene):
        place = self.pick(scene_objects(as_list(scene.get("objects")), []))
        if place is None:
            return False
        container, index = place
        wrapped = container[index]
        for level in range(self.rng.choice([30, 31, 32, 33, 40, 130])):
            wrapped = {"name": "Nest%d" % level, "children": [wrapped]}
        container[index] = wrapped
        return True

    def compound_scale(self, scene):
        place = self.pick(scene_objects(as_list(scene.get("objects")), []))
        if place is None:
            return False
        container, index = place
        wrapped = container[index]
        scale = self.rng.choice([1e6, -1e6, 1e3, 0, 1e-6])
        for level in range(self.rng.choice([2, 3, 8, 12])):
            wrapped = {"name": "Scaled%d" % level, "scale": [scale] * 3,
                       "position": [self.rng.choice([0, 1e6, -1e6])] * 3, "children": [wrapped]}
        container[index] = wrapped
        return True

    def one_spot(self, scene):
        spot = self.rng.choice([[0, 0, 0], [1e6, 1e6, 1e6], [-1e6, 0, 1e6]])
        for container, key in nodes(scene, []):
            if key == "position" and isinstance(container, dict):
                container[key] = list(spot)
        return True

    def splice(self, scene):
        donor = self.rng.choice(list(self.scenes.values()))
        donors = scene_objects(donor["objects"], [])
        targets = scene_objects(as_list(scene.get("objects")), [])
        if not donors or not targets:
            return False
        container, index = self.rng.choice(donors)
        target_list, target_index = self.rng.choice(targets)
        children = target_list[target_index].setdefault("children", [])
        if not isinstance(children, list):
            return False
        children.append(copy.deepcopy(container[index]))
        return True

    CHANGES = [hostile_value, hostile_value, wrong_type, lose_key, unknown_key, object_as_list,
               bad_component, bad_component, bad_template, bad_template, fan_out, nest_deep,
               compound_scale, one_spot, splice]

    # ---- Changes to the text.

    def spoil_text(self, text):
        data = text.encode("utf-8")
        choice = self.rng.randrange(4)
        at = self.rng.randrange(len(data) + 1)
        if choice == 0:
            return data[:at]  # cut short
        if choice == 1:
            return data[:at] + b"\x00" + data[at:]
        if choice == 2:
            return data[:at] + b"\xff\xfe" + data[at:]  # not UTF-8
        return data[:at] + data[max(0, at - 64):at] + data[at:]  # a stutter

    def mutant(self):
        name, original = self.rng.choice(sorted(self.scenes.items()))
        scene = copy.deepcopy(original)
        for _ in range(self.rng.randint(1, 4)):
            for _attempt in range(5):
                if self.rng.choice(self.CHANGES)(self, scene):
                    break
        text = json.dumps(scene, separators=(",", ":"), ensure_ascii=self.rng.random() < 0.5)
        data = self.spoil_text(text) if self.rng.random() < 0.15 else text.encode("utf-8")
        return name, data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", type=Path)
    parser.add_argument("--count", type=int, default=400)
    parser.add_argument("--seed", type=int, default=22)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for old in args.out.glob("mutant-*.json"):
        old.unlink()
    mutator = Mutator(random.Random(args.seed), load_scenes())
    written = 0
    while written < args.count:
        _, data = mutator.mutant()
        if len(data) > MAX_BYTES:
            continue  # the fuzzer would read only its start
        (args.out / ("mutant-%05d.json" % written)).write_bytes(data)
        written += 1
    print("mutate_levels: %d copies in %s" % (written, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
