#!/usr/bin/env python3
"""The house's layers, checked from the include lines of src/.

    tools/check_layers.py [--root REPO] [--arrows] [--most-game-upward N]

Three layers, each with its own include root: src/hosts knows the game and the engine, src/game
knows the engine, src/engine knows neither. Inside the engine the rooms stand in the order of
ENGINE_ROOMS, lowest first: a file may include its own room and the rooms below it, never one
above. Fails (exit status 1), naming the file, the line and the rule, on:

  - an include that climbs folders with "../" (src, tests, bench and tools);
  - an engine include of a game or host header, a game include of a host header;
  - a platform header (SDL, GL, GLES, EGL, OpenAL, emscripten) outside the two engine backends
    and the hosts;
  - an engine include from a lower room to a higher one, or from or into a folder of the engine
    that ENGINE_ROOMS does not place;
  - an engine folder of more than MOST_FILES_PER_FOLDER source files.

The game's rooms have an order too (GAME_ROOMS); an include that runs up it, and a game folder
the table does not place, are named in the report; with --most-game-upward N more than N arrows
up the game's rooms fail too. The last line counts the arrows between rooms; --arrows lists
them.
"""

import argparse
import os
import re
import sys
from collections import Counter

# The engine's rooms, lowest first. A room is a folder of src/engine; a file may include
# headers of its own room and of rooms before it in this list.
ENGINE_ROOMS = [
    "base",  # the ground: maths, log, random source, file reading, JSON, the failure rule
    "services",  # settings store, configuration, adverts, the link rule
    "scene",  # objects, components, types and fields, scenes and their files, the World
    "physics",  # colliders, contacts, character controllers, rigid bodies, terrain
    "ui",  # the interface toolkit and the player's input
    "graphics",  # meshes, models, textures, text
    "anim",  # animation clips, the animator, posing
    "ai",  # the prey agent
    "audio",  # sound sources, the sound system, the device interface
    "view",  # the camera lens and its matrices, the smooth follow
    "render",  # the draw list, frame building, the renderer interface
    "render/gl",  # the OpenGL ES 3 backend
    "audio/openal",  # the OpenAL backend
    "hub",  # the frame hub Engine: the frame loop, scene changes
]

# The game's rooms, lowest first. Where a lower room needs a higher one it meets it through
# rules/ or by name (a binding), never through an include.
GAME_ROOMS = [
    "settings",  # the player's setting keys and readers, the Settings panel's rows
    "rules",  # the game's tables: levels and progress keys, best runs, prey kinds, caught flags
    "content",  # models, skins, rig poses, sounds
    "cameras",  # the levels' orbit camera and scrolling water
    "testbed",  # the components only the test scenes place
    "frontend",  # the menu, the consent screens, the outbound links
    "prey",  # the prey family, boats, repositioning
    "level",  # the level controller
    "crocodile",  # the player's crocodile (reads the level's nitro flag)
    "hud",  # what the level's interface adds for the player
    "riverbite",  # the game put together: registration, the flag list, Game
    "replay",  # runs: the state hash, recording, playing back, kept runs, and what the game does
    # with its runs around each frame (GameRuns, which Game runs)
]

HOST_ROOMS = ["input", "pacing", "runner", "desktop", "web", "shot"]

LAYERS = ["engine", "game", "hosts"]  # lowest first

# Where platform headers may be included, from the repository root.
PLATFORM_PLACES = ["src/engine/render/gl", "src/engine/audio/openal", "src/hosts"]
PLATFORM_HEADER = re.compile(
    r"^(SDL[^/]*\.h|SDL2/.*|GL/.*|GLES\d*/.*|EGL/.*|KHR/.*|AL/.*|OpenAL/.*|al\.h|alc\.h|"
    r"emscripten\.h|emscripten/.*)$"
)

MOST_FILES_PER_FOLDER = 24

# The layer test's own trees, which break every rule on purpose.
NOT_CHECKED = ["tests/layers/fixture"]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def source_files(folder):
    for here, subfolders, names in os.walk(folder):
        subfolders.sort()
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(here, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1) == "<", match.group(2)


class Checker:
    def __init__(self, root):
        self.root = root
        self.problems = []  # (file, line, text)
        self.engine_arrows = Counter()  # (from room, to room) -> include lines
        self.game_arrows = Counter()
        self.game_upward = []  # (file, line, included)
        self.unplaced_game_rooms = []

    def rel(self, path):
        return os.path.relpath(path, self.root).replace(os.sep, "/")

    def report(self, path, line, text):
        self.problems.append((self.rel(path), line, text))

    def layer_root(self, layer):
        return os.path.join(self.root, "src", layer)

    def layer_of_file(self, path):
        rel = self.rel(path)
        for layer in LAYERS:
            if rel.startswith(f"src/{layer}/"):
                return layer
        return None

    def resolve(self, path, layer, included):
        """The layer and the path inside it of a quoted include, or (None, None) when it names
        no header of src (a generated or outside header)."""
        if included.startswith("."):
            target = os.path.normpath(os.path.join(os.path.dirname(path), included))
            rel = self.rel(target)
            for candidate in LAYERS:
                if rel.startswith(f"src/{candidate}/"):
                    return candidate, rel[len(f"src/{candidate}/") :]
            return None, None
        # As the build looks: the file's own layer first, then the ones below, then (a fault
        # the build would also refuse) the ones above.
        below = LAYERS[: LAYERS.index(layer)][::-1]
        above = LAYERS[LAYERS.index(layer) + 1 :]
        order = [layer] + below + above
        for candidate in order:
            if os.path.isfile(os.path.join(self.layer_root(candidate), included)):
                return candidate, included
        first = included.split("/")[0]
        for candidate, rooms in (("engine", ENGINE_ROOMS), ("game", GAME_ROOMS),
                                 ("hosts", HOST_ROOMS)):
            if first in [r.split("/")[0] for r in rooms]:
                return candidate, included
        return None, None

    def check_file(self, path):
        layer = self.layer_of_file(path)
        rel = self.rel(path)
        platform_allowed = any(rel.startswith(place + "/") for place in PLATFORM_PLACES)
        for line, angled, included in includes(path):
            if included.startswith("../"):
                self.report(path, line, f'"{included}" climbs out of its folder with ../: '
                            "write an include from its layer's root")
            if layer is None:
                continue
            if PLATFORM_HEADER.match(included) and not platform_allowed:
                self.report(path, line, f"platform header <{included}> outside the backends and "
                            "the hosts: only src/engine/render/gl, src/engine/audio/openal and "
                            "src/hosts include SDL, GL, OpenAL or emscripten")
                continue
            if angled:
                continue
            target_layer, target = self.resolve(path, layer, included)
            if target_layer is None:
                continue
            if LAYERS.index(target_layer) > LAYERS.index(layer):
                whose = {"game": "the game's", "hosts": "the hosts'"}[target_layer]
                knows = {"engine": "the engine knows no game or host header",
                         "game": "the game knows no host header"}[layer]
                self.report(path, line, f'the {layer} includes {whose} "{included}": {knows}')
                continue
            if layer == target_layer == "engine":
                self.check_engine_room(path, line, included, target)
            elif layer == target_layer == "game":
                self.count_game_room(path, line, included, target)

    def room_of(self, path, layer_root):
        return os.path.relpath(os.path.dirname(path), layer_root).replace(os.sep, "/")

    def check_engine_room(self, path, line, included, target):
        room = self.room_of(path, self.layer_root("engine"))
        target_room = os.path.dirname(target) or "."
        if room == target_room:
            return
        self.engine_arrows[(room, target_room)] += 1
        if room not in ENGINE_ROOMS or target_room not in ENGINE_ROOMS:
            return  # the folder itself is reported once, by check_engine_folders
        if ENGINE_ROOMS.index(target_room) > ENGINE_ROOMS.index(room):
            self.report(path, line, f'the engine\'s {room} room includes "{included}" from '
                        f"{target_room}, a room above it (engine rooms, lowest first: "
                        f"{', '.join(ENGINE_ROOMS)})")

    def count_game_room(self, path, line, included, target):
        room = self.room_of(path, self.layer_root("game"))
        target_room = os.path.dirname(target) or "."
        if room == target_room:
            return
        self.game_arrows[(room, target_room)] += 1
        if room in GAME_ROOMS and target_room in GAME_ROOMS and \
                GAME_ROOMS.index(target_room) > GAME_ROOMS.index(room):
            self.game_upward.append((self.rel(path), line, included))

    def check_engine_folders(self):
        engine = self.layer_root("engine")
        counts = Counter()
        for path in source_files(engine):
            counts[self.room_of(path, engine)] += 1
        for room, count in sorted(counts.items()):
            folder = self.rel(os.path.join(engine, room))
            if room not in ENGINE_ROOMS:
                self.problems.append((folder, 0, f"the engine folder {room} has no place in the "
                                      "room table: add it to ENGINE_ROOMS in tools/check_layers.py "
                                      "and docs/architecture.md, after the rooms it includes"))
            if count > MOST_FILES_PER_FOLDER:
                self.problems.append((folder, 0, f"the engine folder {room} holds {count} source "
                                      f"files, more than {MOST_FILES_PER_FOLDER}: split it into "
                                      "rooms that say what they hold"))

    def find_unplaced_game_rooms(self):
        game = self.layer_root("game")
        rooms = {self.room_of(path, game) for path in source_files(game)}
        self.unplaced_game_rooms = sorted(r for r in rooms if r not in GAME_ROOMS)

    def run(self):
        for folder in ("src", "tests", "bench", "tools"):
            for path in source_files(os.path.join(self.root, folder)):
                if not any(self.rel(path).startswith(skip + "/") for skip in NOT_CHECKED):
                    self.check_file(path)
        self.check_engine_folders()
        self.find_unplaced_game_rooms()


def counted(n, thing):
    return f"{n} {thing}" + ("" if n == 1 else "s")


def upward(arrows, rooms):
    return {(a, b): n for (a, b), n in arrows.items()
            if a in rooms and b in rooms and rooms.index(b) > rooms.index(a)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="the repository to check (default: this one)")
    parser.add_argument("--arrows", action="store_true",
                        help="also list every arrow between rooms with its count of includes")
    parser.add_argument("--most-game-upward", type=int, metavar="N",
                        help="fail when more than N arrows run up the game's rooms (without it "
                        "they are counted, not failed)")
    args = parser.parse_args()
    checker = Checker(os.path.abspath(args.root))
    checker.run()
    engine_up = upward(checker.engine_arrows, ENGINE_ROOMS)
    game_up = upward(checker.game_arrows, GAME_ROOMS)
    judged = args.most_game_upward is not None
    if judged and len(game_up) > args.most_game_upward:
        arrows = ", ".join(f"{a} -> {b}" for a, b in sorted(game_up))
        verb = "runs" if len(game_up) == 1 else "run"
        checker.problems.append(("src/game", 0, f"{counted(len(game_up), 'arrow')} {verb} up the "
                                 f"game's rooms ({arrows}), more than the "
                                 f"{args.most_game_upward} allowed (game rooms, lowest first: "
                                 f"{', '.join(GAME_ROOMS)})"))
    for file, line, text in checker.problems:
        print(f"{file}:{line}: {text}" if line else f"{file}: {text}")
    for file, line, included in checker.game_upward:
        print(f'{file}:{line}: the game includes "{included}" from a room above its own' +
              ("" if judged else " (counted, not failed)"))
    for room in checker.unplaced_game_rooms:
        print(f"src/game/{room}: the game folder {room} has no place in GAME_ROOMS, so its "
              "arrows are not judged (not failed)")
    if args.arrows:
        for name, arrows, rooms in (("engine", checker.engine_arrows, ENGINE_ROOMS),
                                    ("game", checker.game_arrows, GAME_ROOMS)):
            for (a, b), n in sorted(arrows.items(), key=lambda item: (
                    rooms.index(item[0][0]) if item[0][0] in rooms else len(rooms), item[0])):
                up = "  (upward)" if (a, b) in upward(arrows, rooms) else ""
                print(f"{name}: {a} -> {b}: {n} includes{up}")
    print(f"layers: {counted(len(checker.problems), 'problem')}; engine: "
          f"{counted(len(checker.engine_arrows), 'arrow')} between rooms, {len(engine_up)} "
          f"upward; game: {counted(len(checker.game_arrows), 'arrow')} between rooms, "
          f"{len(game_up)} upward ({counted(sum(game_up.values()), 'include')})")
    return 1 if checker.problems else 0


if __name__ == "__main__":
    sys.exit(main())
