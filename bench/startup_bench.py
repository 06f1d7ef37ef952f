#!/usr/bin/env python3
"""Start-up benchmark: the real program, from process start to its first painted frame.

Builds a heavy household's store in a temporary data folder (with tavelo_seed_household), then
starts the program with --startup-report several times on an empty store and on the heavy one,
each run in a fresh copy of the data folder (the cache folder is kept between runs, so the run not
counted fills it as a user's first start does), and prints the median time to the first frame and
the median resident memory.

    python3 bench/startup_bench.py [--build build] [--runs 7] [--program PATH]

Without a DISPLAY it starts its own virtual X display (Xvfb) when there is one, else it uses Qt's
offscreen platform. The session bus of the environment is left as it is.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"first frame ([0-9.]+) ms after start, resident ([0-9.]+) MB")


def start_display():
    """A private Xvfb display, or None when there is none to start."""
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        return None, None
    for number in range(90, 120):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        proc = subprocess.Popen([xvfb, f":{number}", "-screen", "0", "1600x1000x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return proc, f":{number}"
            time.sleep(0.1)
        proc.terminate()
        proc.wait()
    return None, None


def run_once(binary, home, template, env_base, cache):
    """One start on a fresh copy of `template` (a data folder, or None for an empty store). The
    cache folder is kept from run to run, as a user's is from start to start."""
    if os.path.exists(home):
        shutil.rmtree(home)
    os.makedirs(home, mode=0o700)
    data = os.path.join(home, "data", "Tavelo")
    if template:
        shutil.copytree(template, data)
    env = dict(env_base)
    env.update({
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": cache,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_RUNTIME_DIR": home,
    })
    env["TAVELO_LAUNCHED_AT_NS"] = str(time.monotonic_ns())
    out = subprocess.run([binary, "--startup-report"], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=60, check=False)
    match = LINE.search(out.stdout.decode(errors="replace"))
    if out.returncode != 0 or not match:
        raise RuntimeError(f"{binary} --startup-report ended with {out.returncode}: "
                           f"{out.stdout.decode(errors='replace')!r}")
    return float(match.group(1)), float(match.group(2))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--runs", type=int, default=7, help="counted runs per store (default: 7)")
    parser.add_argument("--program", help="the program to start (default: BUILD/tavelo)")
    args = parser.parse_args()

    binary = args.program or os.path.join(args.build, "tavelo")
    seeder = os.path.join(args.build, "bench", "tavelo_seed_household")
    for needed in (binary, seeder):
        if not os.access(needed, os.X_OK):
            sys.exit(f"{needed} is missing: build the targets tavelo and tavelo_seed_household")

    env = dict(os.environ)
    display_proc = None
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        display_proc, display = start_display()
        if display:
            env["DISPLAY"] = display
            env["QT_QPA_PLATFORM"] = "xcb"
        else:
            env["QT_QPA_PLATFORM"] = "offscreen"
    platform = env.get("QT_QPA_PLATFORM", "the desktop's")

    work = tempfile.mkdtemp(prefix="tavelo-startup-")
    try:
        heavy = os.path.join(work, "heavy")
        subprocess.run([seeder, heavy], check=True, stdout=subprocess.DEVNULL)
        home = os.path.join(work, "home")
        print(f"{args.runs} runs each (after one not counted), platform {platform}")
        for name, template in (("empty store", None), ("heavy store", heavy)):
            cache = os.path.join(work, "cache-" + name.split()[0])
            run_once(binary, home, template, env, cache)
            results = [run_once(binary, home, template, env, cache) for _ in range(args.runs)]
            times = [r[0] for r in results]
            memory = [r[1] for r in results]
            print(f"{name}: first frame median {statistics.median(times):.1f} ms "
                  f"(min {min(times):.1f}, max {max(times):.1f}); "
                  f"resident median {statistics.median(memory):.1f} MB")
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if display_proc:
            display_proc.terminate()
            display_proc.wait()


if __name__ == "__main__":
    main()
