"""The program on weston, whose shell ends a client whose full-screen window is larger than the
output it configured: the real program under weston's headless backend starts, stays up and
shows the board full screen.

    python3 weston_start.py --tikko build/tikko --assets assets

weston offers no way to send keys or to read its windows' states from outside, so the
program's own Wayland log (WAYLAND_DEBUG) tells what was configured and what the board made
of it. Run as root, it runs weston and the program as an unprivileged user (see sway_lock.py).
Exit code 0 when it passed.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))

from desktop import Failure, check, wait_for  # noqa: E402
from sway_lock import Session, start_tikko  # noqa: E402

WIDTH, HEIGHT = 1280, 1024
STAYS_UP_S = 5


def toplevels(log):
    """Each xdg_toplevel of the program's log: its title, its configured sizes, whether it
    asked for full screen, and the window geometries its xdg_surface set."""
    found = {}
    surface_of = {}
    for line in log.splitlines():
        m = re.search(r"-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)", line)
        if m:
            surface_of[m.group(2)] = m.group(1)
            found[m.group(2)] = {"title": None, "configured": [], "fullscreen": False, "geometry": []}
            continue
        m = re.search(r"xdg_toplevel@(\d+)\.(\w+)\((.*)\)", line)
        if m and m.group(1) in found:
            top, what, value = found[m.group(1)], m.group(2), m.group(3)
            if what == "set_title":
                top["title"] = value.strip('"')
            elif what == "set_fullscreen":
                top["fullscreen"] = True
            elif what == "configure" and "->" not in line:
                w, h = value.split(",")[:2]
                top["configured"].append((int(w), int(h)))
            continue
        m = re.search(r"-> xdg_surface@(\d+)\.set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\)", line)
        if m:
            for top_id, surface in surface_of.items():
                if surface == m.group(1):
                    found[top_id]["geometry"].append(tuple(int(v) for v in m.groups()[1:]))
    return list(found.values())


def run(args):
    check(shutil.which("weston"), "missing weston")
    workdir = tempfile.mkdtemp(prefix="tikko-weston-")
    os.chmod(workdir, 0o755)
    session = Session(workdir)
    weston = None
    tikko = None
    passed = False
    try:
        weston_log = open(os.path.join(workdir, "weston.log"), "w")
        weston = subprocess.Popen(
            session.as_user + ["weston", "--backend=headless-backend.so", "--width=%d" % WIDTH,
                               "--height=%d" % HEIGHT, "--socket=wayland-weston", "--idle-time=0",
                               "--no-config"],
            env=session.env, stdout=weston_log, stderr=subprocess.STDOUT)
        wait_for(lambda: weston.poll() is None and glob.glob(os.path.join(session.runtime, "wayland-weston")),
                 30, "weston's socket")
        session.env["WAYLAND_DISPLAY"] = "wayland-weston"
        time.sleep(1)  # its shell client comes up

        tikko = start_tikko(session, args, WAYLAND_DEBUG="1")

        def board():
            tikko.ensure_alive()
            for top in toplevels(tikko.log_text()):
                if top["title"] == "   Tikko" and (WIDTH, HEIGHT) in top["configured"] \
                        and top["geometry"] and top["geometry"][-1] == (0, 0, WIDTH, HEIGHT):
                    return True
            return False
        wait_for(board, 30, "the board configured full screen, %dx%d, and drawn at that size" % (WIDTH, HEIGHT))
        time.sleep(STAYS_UP_S)
        tikko.ensure_alive()
        board_top = [t for t in toplevels(tikko.log_text()) if t["title"] == "   Tikko"][-1]
        check(board_top["fullscreen"], "the board asked for full screen")
        check(board_top["geometry"][-1] == (0, 0, WIDTH, HEIGHT),
              "the board is still exactly the output: %r" % (board_top["geometry"][-1:],))
        check("error" not in open(weston_log.name).read().lower(), "weston reported no error")
        passed = True
    except Failure as failure:
        print("FAILED: %s" % failure)
        if tikko:
            print("---- program log (end) ----\n" + tikko.log_text()[-3000:])
        print("---- kept: %s" % workdir)
    finally:
        if tikko:
            tikko.stop()
        if weston and weston.poll() is None:
            weston.terminate()
            weston.wait(10)
        if passed:
            shutil.rmtree(workdir, ignore_errors=True)
    print("PASSED" if passed else "")
    return 0 if passed else 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tikko", required=True)
    parser.add_argument("--assets", required=True)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
