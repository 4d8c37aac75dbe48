#!/usr/bin/env python3
"""The settings store against real processes.

Kill loop: a writer saving as fast as it can is killed with SIGKILL at a random point, over and
over, on one file. After every kill the file at rest must be a clean settings file, and every
value the writer reported as saved must still be there (or a later one).

Two copies: two writers save different keys into one file at once while a reader keeps reading
it. The reader must never see anything but a whole, clean file, and at the end every key both
writers reported must be there.

    tests/store/store_crash.py WRITER [ROUNDS]
"""
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time


def read_settings(path):
    """The stored settings, or raises if the file is not a clean object of integers."""
    with open(path, "rb") as f:
        data = json.loads(f.read().decode("utf-8"))
    if not isinstance(data, dict) or not all(type(v) is int for v in data.values()):
        raise ValueError("not an object of integers: %r" % data)
    return data


def kill_loop(writer, folder, rounds, failures):
    path = os.path.join(folder, "settings.json")
    acked = {}
    writes = 0
    rng = random.Random(13)
    for r in range(rounds):
        start = r * 100000
        proc = subprocess.Popen([writer, path, "K", "100000", str(start), "8"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        wanted = rng.randint(1, 20)
        for _ in range(wanted):
            line = proc.stdout.readline()
            if not line:
                break
            key, value = line.split()
            acked[key] = int(value)
            writes += 1
        proc.send_signal(signal.SIGKILL)  # most likely in the middle of the next save
        proc.wait()
        proc.stdout.close()
        proc.stderr.close()
        try:
            stored = read_settings(path)
        except Exception as e:  # noqa: BLE001 - any failure to read is the fault
            failures.append("round %d: the file at rest is not clean: %s" % (r, e))
            return writes
        for key, value in acked.items():
            if stored.get(key, -1) < value:
                failures.append("round %d: %s was saved as %d but reads %r" %
                                (r, key, value, stored.get(key)))
                return writes
        left = [n for n in os.listdir(folder) if ".tmp-" in n]
        if len(left) > 1:
            failures.append("round %d: temporary files pile up: %s" % (r, left))
            return writes
    return writes


def two_copies(writer, folder, count, failures):
    path = os.path.join(folder, "settings.json")
    stop = threading.Event()
    reads = [0, 0]  # clean reads, bad reads

    def reader():
        while not stop.is_set():
            try:
                read_settings(path)
                reads[0] += 1
            except FileNotFoundError:
                pass
            except Exception:  # noqa: BLE001
                reads[1] += 1

    thread = threading.Thread(target=reader)
    thread.start()
    procs = [subprocess.Popen([writer, path, prefix, str(count), "1"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
             for prefix in ("A", "B")]
    acked = {}
    for proc in procs:
        out, err = proc.communicate()
        if proc.returncode != 0:
            failures.append("a writer failed: %s" % err.strip())
        for line in out.splitlines():
            key, value = line.split()
            acked[key] = int(value)
    stop.set()
    thread.join()
    stored = read_settings(path)
    lost = [k for k, v in acked.items() if stored.get(k) != v]
    if len(acked) != 2 * count:
        failures.append("the writers acknowledged %d saves of %d" % (len(acked), 2 * count))
    if lost:
        failures.append("%d acknowledged keys lost, such as %s" % (len(lost), lost[:5]))
    if reads[1]:
        failures.append("a reader saw a partial or damaged file %d times in %d reads" %
                        (reads[1], reads[0] + reads[1]))
    return reads[0]


def main():
    writer = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        began = time.time()
        writes = kill_loop(writer, folder, rounds, failures)
        print("kill loop: %d rounds, %d acknowledged saves, %.1f s" %
              (rounds, writes, time.time() - began))
    with tempfile.TemporaryDirectory() as folder:
        began = time.time()
        reads = two_copies(writer, folder, 150, failures)
        print("two copies: 2 x 150 keys, %d clean reads alongside, %.1f s" %
              (reads, time.time() - began))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
