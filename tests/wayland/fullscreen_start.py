"""The program starts full screen on a compositor with a virtual output: weston's headless
backend (weston ends a client whose full-screen window is larger than the output it
configured) or KWin's virtual one. The real program starts, stays up and shows the board
exactly the output's size.

    python3 fullscreen_start.py --compositor weston --tikko build/tikko --assets assets

These compositors offer no way to read their windows' states from outside, so the program's
own Wayland log (WAYLAND_DEBUG) tells what was configured and what the board made of it. Run
as root, it runs the compositor and the program as an unprivileged user (see sway_lock.py).
Exit code 0 when it passed.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))

from desktop import check, wait_for  # noqa: E402
from sway_lock import Session, start_tikko  # noqa: E402
import wayland_run  # noqa: E402

WIDTH, HEIGHT = 1280, 1024
STAYS_UP_S = 5
SOCKET = "wayland-test"

COMPOSITORS = {
    "weston": ["weston", "--backend=headless-backend.so", "--width=%d" % WIDTH, "--height=%d" % HEIGHT,
               "--socket=" + SOCKET, "--idle-time=0", "--no-config"],
    "kwin": ["kwin_wayland", "--virtual", "--no-lockscreen", "--width", str(WIDTH), "--height", str(HEIGHT),
             "--socket", SOCKET],
}


def compositor_command(session, name):
    command = list(COMPOSITORS[name])
    path = shutil.which(command[0])
    check(path, "missing " + command[0])
    # kwin_wayland carries file capabilities, which a user whose bounding set lacks them may
    # not execute with (as root through setpriv, or an ordinary user in a container): a plain
    # copy runs everywhere.
    command[0] = os.path.join(session.workdir, os.path.basename(path))
    shutil.copy(path, command[0])
    os.chmod(command[0], 0o755)
    return session.as_user + command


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


def steps(run, args):
    session = run.session
    compositor_log = open(os.path.join(run.workdir, "compositor.log"), "w")
    compositor = run.started(subprocess.Popen(compositor_command(session, args.compositor), env=session.env,
                                              stdout=compositor_log, stderr=subprocess.STDOUT))
    wait_for(lambda: compositor.poll() is None and glob.glob(os.path.join(session.runtime, SOCKET)),
             30, "the compositor's socket")
    session.env["WAYLAND_DISPLAY"] = SOCKET
    time.sleep(1)  # its shell comes up

    tikko = run.tikko = start_tikko(session, args, WAYLAND_DEBUG="1")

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
    check("protocol error" not in tikko.log_text().lower(), "no protocol error")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--compositor", choices=sorted(COMPOSITORS), required=True)
    return wayland_run.main(steps, "tikko-{compositor}-", Session, parser=parser)


if __name__ == "__main__":
    sys.exit(main())
