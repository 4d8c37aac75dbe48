#!/usr/bin/python3
"""What a frame of the desktop game costs, beside the floor program, measured in one sitting.

    tools/frame_cost.py [--build DIR] [--before PROGRAM] [--cycles 6] [--frames 300]
                        [--scene 12] [--quality high] [--offscreen] [--rest]

Each cycle runs, one after the other, the floor program (tools/floor: the game's window,
cleared and presented), the game in scene 12 (and, with --before, another build of the game,
such as the one before a change; --before again for a third), each under the frame meter
(tools/frame_meter), in a 1280 x 720 window of a virtual X server of its own (Xvfb;
--offscreen: SDL's offscreen driver instead), with vsync off. It prints, as medians over the cycles:

  - CPU per frame, every thread of the process (the software GL driver's included), over
    --frames frames after 60 frames of warming up;
  - start to first frame: from starting the program to its first frame drawn and presented
    (for the game, the scene's first frame: `riverbite --scene N` loads it before its first);
  - with --rest, the CPU the game uses paused (Escape pressed in play) and with its window
    hidden, in cores;

and each figure of the game as a multiple of the floor's. --quality sets the game's Quality
setting for the run (auto, high or low; high draws the world at the window's full
resolution). The machine's other work shows in the figures: the cycles alternate the programs
so that it weighs on each alike. docs/rendering.md has the figures this printed.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
QUALITY = {"auto": 0, "high": 1, "low": 2}


def start_display(work):
    """A virtual X server of its own, 1280 x 720; its display name."""
    # Well above the displays xvfb-run picks (99 up), so tests running beside it keep theirs.
    for number in range(420, 480):
        if Path(f"/tmp/.X{number}-lock").exists():
            continue
        server = subprocess.Popen(
            ["Xvfb", f":{number}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if Path(f"/tmp/.X11-unix/X{number}").exists():
                return server, f":{number}"
            if server.poll() is not None:
                break
            time.sleep(0.05)
        stop_display(server)
    sys.exit("frame_cost: cannot start Xvfb")


def stop_display(server):
    """Stops the server the polite way, so that it removes its lock file."""
    server.terminate()
    try:
        server.wait(timeout=5)
    except subprocess.TimeoutExpired:
        server.kill()


def run(command, env, meter, rest=None, frames=300, data=None, quality=None):
    """Runs one program under the meter; its figures, with `startMs` added."""
    out = Path(env["RIVERBITE_METER_WORK"]) / "meter.jsonl"
    out.unlink(missing_ok=True)
    run_env = dict(env, LD_PRELOAD=str(meter), RIVERBITE_METER_OUT=str(out),
                   RIVERBITE_METER_FRAMES=str(frames))
    if rest:
        run_env["RIVERBITE_METER_REST"] = rest
    if data is not None:
        # A fresh settings folder each run, with the consent answered and the Quality chosen.
        shutil.rmtree(data, ignore_errors=True)
        data.mkdir(parents=True)
        settings = {"GDPR": 1}
        if quality is not None:
            settings["Quality"] = quality
        (data / "settings.json").write_text(json.dumps(settings))
        run_env["RIVERBITE_DATA_DIR"] = str(data)
    started = time.time() * 1000.0
    finished = subprocess.run(command, env=run_env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, timeout=300)
    if not out.exists():
        sys.exit(f"frame_cost: {command[0]} measured nothing (exit {finished.returncode}):\n"
                 f"{finished.stderr[-2000:]}")
    figures = json.loads(out.read_text().splitlines()[-1])
    figures["startMs"] = figures["firstFrameEpochMs"] - started
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "native"))
    parser.add_argument("--before", action="append", default=[],
                        help="another build's riverbite, measured beside this one (may be "
                             "given again: before, before2, ...)")
    parser.add_argument("--cycles", type=int, default=6)
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--scene", type=int, default=12)
    parser.add_argument("--quality", choices=sorted(QUALITY), default="high")
    parser.add_argument("--offscreen", action="store_true")
    parser.add_argument("--rest", action="store_true")
    args = parser.parse_args()

    build = Path(args.build)
    meter = build / "libriverbite_frame_meter.so"
    floor = build / "riverbite_floor"
    game = build / "riverbite"
    for needed in (meter, floor, game):
        if not needed.exists():
            sys.exit(f"frame_cost: {needed} is missing: build {build} first")

    work = Path(tempfile.mkdtemp(prefix="frame-cost-"))
    env = dict(os.environ, RIVERBITE_METER_WORK=str(work), ALSOFT_DRIVERS="null")
    server = None
    if args.offscreen:
        env["SDL_VIDEODRIVER"] = "offscreen"
    else:
        env.pop("SDL_VIDEODRIVER", None)
        server, env["DISPLAY"] = start_display(work)

    programs = [("floor", [str(floor)], None)]
    programs.append(("game", [str(game), "--scene", str(args.scene)], QUALITY[args.quality]))
    for number, before in enumerate(args.before, start=1):
        programs.append((f"before{number if number > 1 else ''}",
                         [before, "--scene", str(args.scene)], QUALITY[args.quality]))
    results = {name: [] for name, _, _ in programs}
    rests = {name: {"pause": [], "hide": []} for name, _, _ in programs if name != "floor"}
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors; "
          f"{args.cycles} cycles of {args.frames} frames, scene {args.scene}, "
          f"quality {args.quality}, {'offscreen' if args.offscreen else 'Xvfb'}")
    try:
        for cycle in range(args.cycles):
            for name, command, quality in programs:
                data = work / "data" if name != "floor" else None
                figures = run(command, env, meter, frames=args.frames, data=data,
                              quality=quality)
                results[name].append(figures)
                if args.rest and name in rests:
                    for rest in ("pause", "hide"):
                        rests[name][rest].append(
                            run(command, env, meter, rest=rest, data=data,
                                quality=quality)["restCores"])
            line = ", ".join(f"{name} {results[name][-1]['cpuMsPerFrame']:.1f} ms"
                             for name, _, _ in programs)
            print(f"cycle {cycle + 1}: CPU per frame {line}", flush=True)
    finally:
        if server is not None:
            stop_display(server)
        shutil.rmtree(work, ignore_errors=True)

    def median(name, key):
        return statistics.median(f[key] for f in results[name])

    floor_cpu = median("floor", "cpuMsPerFrame")
    floor_start = median("floor", "startMs")
    print(f"{'':8} {'CPU/frame':>10} {'x floor':>8} {'wall/frame':>11} {'first frame':>12} "
          f"{'x floor':>8}")
    for name, _, _ in programs:
        cpu = median(name, "cpuMsPerFrame")
        start = median(name, "startMs")
        print(f"{name:8} {cpu:8.1f}ms {cpu / floor_cpu:8.2f} "
              f"{median(name, 'wallMsPerFrame'):9.1f}ms {start:10.0f}ms {start / floor_start:8.2f}")
    for name, figures in rests.items():
        for rest, cores in figures.items():
            if cores:
                print(f"{name} at rest ({rest}): {statistics.median(cores):.3f} cores "
                      f"(each run: {', '.join(f'{c:.3f}' for c in cores)})")


if __name__ == "__main__":
    main()
