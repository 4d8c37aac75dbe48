#!/usr/bin/env python3
"""The layer check (tools/check_layers.py) on trees built to break each rule once.

fixture/bad holds one file per forbidden kind of include; every one must be reported with its
file, its line and its rule, and nothing else may be. fixture/clean includes across the layers
and rooms in every allowed way, with platform headers where they belong, and must pass.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "tools", "check_layers.py")
BAD = os.path.join(HERE, "fixture", "bad")
CLEAN = os.path.join(HERE, "fixture", "clean")


def check(root):
    run = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True,
                         text=True)
    return run.returncode, run.stdout.splitlines()


def line_of(root, file, text):
    with open(os.path.join(root, file), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if text in line:
                return number
    raise AssertionError(f"{text} is not in {file}")


class LayerCheck(unittest.TestCase):
    def test_each_forbidden_include_is_named_with_its_file_line_and_rule(self):
        # (file, the included name as it stands in the file, words of the rule)
        cases = [
            ("src/engine/physics/ClimbsToTheGame.cpp", "../../game/level/GamePlay.h",
             "climbs out of its folder with ../"),
            ("src/engine/physics/ClimbsToTheGame.cpp", "../../game/level/GamePlay.h",
             "the engine includes the game's"),
            ("src/game/prey/ClimbsOut.cpp", "../level/GamePlay.h",
             "climbs out of its folder with ../"),
            ("src/engine/physics/KnowsTheGame.cpp", "level/GamePlay.h",
             "the engine includes the game's"),
            ("src/engine/physics/KnowsTheHosts.cpp", "runner/Runner.h",
             "the engine includes the hosts'"),
            ("src/game/level/KnowsTheHosts.cpp", "runner/Runner.h",
             "the game includes the hosts'"),
            ("src/game/prey/OpensAWindow.cpp", "AL/al.h", "platform header"),
            ("src/game/prey/OpensAWindow.cpp", "EGL/egl.h", "platform header"),
            ("src/game/prey/OpensAWindow.cpp", "GL/gl.h", "platform header"),
            ("src/game/prey/OpensAWindow.cpp", "GLES3/gl3.h", "platform header"),
            ("src/game/prey/OpensAWindow.cpp", "<SDL.h>", "platform header"),
            ("src/game/prey/OpensAWindow.cpp", "SDL2/SDL.h", "platform header"),
            ("src/game/prey/OpensAWindow.cpp", "emscripten/html5.h", "platform header"),
            ("src/engine/services/OpensAPage.cpp", "emscripten.h", "platform header"),
            ("src/engine/physics/ReachesUp.cpp", "render/DrawList.h", "a room above it"),
        ]
        status, lines = check(BAD)
        self.assertEqual(status, 1)
        expected = []
        for file, included, rule in cases:
            at = f"{file}:{line_of(BAD, file, included)}:"
            found = [l for l in lines if l.startswith(at) and rule in l]
            self.assertEqual(len(found), 1, f"{at} {rule}\n" + "\n".join(lines))
            expected += found
        # A folder the room table does not place is named without a line.
        unplaced = [l for l in lines if l.startswith("src/engine/attic: ")]
        self.assertEqual(len(unplaced), 1, "\n".join(lines))
        self.assertIn("has no place in the room table", unplaced[0])
        expected += unplaced
        # A game folder the game's table does not place is named, and does not fail.
        self.assertIn("src/game/attic: the game folder attic has no place in GAME_ROOMS, so its "
                      "arrows are not judged (not failed)", lines)
        # Nothing else fails; the game's includes up its own rooms are only counted.
        problems = [l for l in lines if not l.startswith("layers:") and "not failed" not in l]
        self.assertEqual(sorted(problems), sorted(expected))
        self.assertIn(f"layers: {len(expected)} problems", lines[-1])
        self.assertIn("game: 2 arrows between rooms, 1 upward (2 includes)", lines[-1])

    def test_arrows_up_the_games_rooms_fail_only_past_the_limit_asked_for(self):
        # The fixture's one arrow up the game's rooms: prey -> level.
        for limit, fails in [(None, False), (1, False), (0, True)]:
            with self.subTest(limit=limit):
                run = subprocess.run(
                    [sys.executable, CHECKER, "--root", BAD] +
                    ([] if limit is None else ["--most-game-upward", str(limit)]),
                    capture_output=True, text=True)
                verdicts = [l for l in run.stdout.splitlines() if l.startswith("src/game: ")]
                self.assertEqual(len(verdicts), 1 if fails else 0, run.stdout)
                if fails:
                    self.assertIn("1 arrow runs up the game's rooms (prey -> level), more than the "
                                  "0 allowed", verdicts[0])

    def test_a_tree_that_keeps_the_layers_passes(self):
        status, lines = check(CLEAN)
        self.assertEqual((status, lines[:-1]), (0, []), "\n".join(lines))
        self.assertIn("layers: 0 problems; engine: 7 arrows between rooms, 0 upward", lines[-1])

    def test_an_engine_folder_holds_at_most_24_source_files(self):
        for count, fails in [(24, False), (25, True)]:
            with self.subTest(count=count), tempfile.TemporaryDirectory() as root:
                shutil.copytree(CLEAN, root, dirs_exist_ok=True)
                scene = os.path.join(root, "src", "engine", "scene")
                for i in range(count - 1):  # with the fixture's own Scene.h
                    with open(os.path.join(scene, f"Part{i}.cpp"), "w") as f:
                        f.write('#include "scene/Scene.h"\n')
                status, lines = check(root)
                self.assertEqual(status, 1 if fails else 0, "\n".join(lines))
                if fails:
                    self.assertEqual(lines[0], "src/engine/scene: the engine folder scene holds "
                                     "25 source files, more than 24: split it into rooms that "
                                     "say what they hold")


if __name__ == "__main__":
    unittest.main()
