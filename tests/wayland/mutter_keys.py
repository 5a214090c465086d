"""GNOME's window-manager keys under GNOME's own compositor: the real program under headless
mutter, on a session bus of its own, keys and clicks sent through mutter's remote-desktop
interface (org.gnome.Mutter.RemoteDesktop).

    python3 mutter_keys.py --tikko build/tikko --assets assets

With each of the board, Colors and Shapes, the ChalkBoard and the Read Me in front, each of
GNOME's window-manager keys leaves that window in front (it keeps the keyboard: the program's
own Wayland log, WAYLAND_DEBUG, tells where the compositor sent it), full screen and on the
screen; on the board the letter typed after each key is heard. Headless mutter has no dialog
for the shortcuts inhibitor and allows it (GNOME asks the user once).

The remote-desktop session ends with the D-Bus connection that made it, so one process makes
it and sends every key on that one connection: this script again, with --remote-desktop,
run as the bus's user (a session bus takes no other), reading its orders from its input.
Run as root, it runs the bus, mutter and the program as an unprivileged user (see
sway_lock.py). Exit code 0 when it passed.
"""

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

import hearing  # noqa: E402
import layout as L  # noqa: E402
from desktop import check, px, wait_for  # noqa: E402
from program import OUT_RATE  # noqa: E402
from sway_lock import Session, start_tikko  # noqa: E402
import wayland_run  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
MENU_BAR = 19  # above the design's origin (zoom 1)
# The board's Help menu and its first item, "Instructions", where the menu bar's font puts them.
HELP_MENU = (380, 9)
INSTRUCTIONS = (400, 29)
CB_GOTO_COLORS_SHAPES = (7425, L.CB_FRAME_TOP + 450, 1995, 1095)

BOARD = "   Tikko"
COLORS_SHAPES = "   Tikko     Colors & Shapes"
CHALKBOARD = "   Tikko    ChalkBoard"
READ_ME = "Read Me"

# X keysyms
ALT, CTRL, SUPER = 0xFFE9, 0xFFE3, 0xFFEB
TAB, F4, F7, F8, SPACE = 0xFF09, 0xFFC1, 0xFFC4, 0xFFC5, 0x20
LEFT, UP, RIGHT, DOWN, PAGE_DOWN, RETURN, ESCAPE = 0xFF51, 0xFF52, 0xFF53, 0xFF54, 0xFF56, 0xFF0D, 0xFF1B

# name: the keys held down in order, then let go in reverse
COMBOS = {
    "alt-tab": [ALT, TAB],
    "alt-f4": [ALT, F4],
    "super-page-down": [SUPER, PAGE_DOWN],
    "ctrl-alt-down": [CTRL, ALT, DOWN],
    "ctrl-alt-up": [CTRL, ALT, UP],
    "ctrl-alt-left": [CTRL, ALT, LEFT],
    "ctrl-alt-right": [CTRL, ALT, RIGHT],
    "super-up": [SUPER, UP],
    "super-down": [SUPER, DOWN],
    "alt-f7": [ALT, F7],
    "alt-f8": [ALT, F8],
    "alt-space": [ALT, SPACE],
}


class RemoteDesktopClient:
    """Orders for remote_desktop.py, run as the bus's user, each carried out before the call
    returns."""

    def __init__(self, session, address):
        # A copy the test's user can read wherever the sources lie.
        script = os.path.join(session.workdir, "remote_desktop.py")
        shutil.copy(os.path.join(here, "remote_desktop.py"), script)
        os.chmod(script, 0o644)
        self.proc = subprocess.Popen(
            session.as_user + ["/usr/bin/python3", script, address],
            env=session.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        check(self.proc.stdout.readline().strip() == "ready", "mutter's remote-desktop session started")

    def _order(self, *words):
        self.proc.stdin.write(" ".join(str(w) for w in words) + "\n")
        self.proc.stdin.flush()
        check(self.proc.stdout.readline().strip() == "ok", "the remote-desktop order %r carried out" % (words,))

    def combo(self, keys):
        self._order("combo", *keys)

    def type(self, text):
        self._order("type", text)

    def click(self, x, y):
        self._order("click", x, y)

    def stop(self):
        self.proc.stdin.close()
        self.proc.wait(10)


class WaylandLog:
    """What the program's WAYLAND_DEBUG log says of its windows: each toplevel's title and
    surface, and which surface has the keyboard."""

    def __init__(self, tikko):
        self.tikko = tikko

    def state(self):
        surface_of_xdg = {}
        toplevel_surface = {}
        title_of = {}
        geometry = {}
        focus = None
        for line in self.tikko.log_text().splitlines():
            m = re.search(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", line)
            if m:
                surface_of_xdg[m.group(1)] = m.group(2)
                continue
            m = re.search(r"-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)", line)
            if m:
                toplevel_surface[m.group(2)] = surface_of_xdg.get(m.group(1))
                continue
            m = re.search(r"-> xdg_toplevel@(\d+)\.set_title\(\"(.*)\"\)", line)
            if m and m.group(1) in toplevel_surface:
                title_of[toplevel_surface[m.group(1)]] = m.group(2)
                continue
            m = re.search(r"-> xdg_toplevel@(\d+)\.destroy\(\)", line)
            if m and m.group(1) in toplevel_surface:
                title_of.pop(toplevel_surface[m.group(1)], None)
                continue
            m = re.search(r"-> xdg_surface@(\d+)\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)", line)
            if m and m.group(1) in surface_of_xdg:
                geometry[surface_of_xdg[m.group(1)]] = (int(m.group(2)), int(m.group(3)))
                continue
            m = re.search(r"wl_keyboard@\d+\.enter\(\d+, wl_surface@(\d+),", line)
            if m and "->" not in line:
                focus = m.group(1)
                continue
            if re.search(r"wl_keyboard@\d+\.leave\(", line) and "->" not in line:
                focus = None
        return title_of.get(focus), geometry.get(focus)

    def front(self):
        """The title of the window that has the keyboard, and whether it covers the screen."""
        title, size = self.state()
        return title, size == (WIDTH, HEIGHT)


def centre(rect, menu_bar=True):
    left, top, width, height = rect
    return px(left + width // 2), px(top + height // 2) + (MENU_BAR if menu_bar else 0)


def steps(run, args):
    session = run.session
    bus = run.started(subprocess.Popen(
        session.as_user + ["dbus-daemon", "--session", "--nofork", "--print-address"],
        env=session.env, stdout=subprocess.PIPE, text=True))
    address = bus.stdout.readline().strip()
    check(address, "a session bus")
    session.env.update(DBUS_SESSION_BUS_ADDRESS=address, XDG_SESSION_TYPE="wayland")
    mutter_log = open(os.path.join(run.workdir, "mutter.log"), "w")
    mutter = run.started(subprocess.Popen(
        session.as_user + ["mutter", "--headless", "--wayland", "--no-x11", "--wayland-display=wayland-mutter",
                           "--virtual-monitor", "%dx%d" % (WIDTH, HEIGHT)],
        env=session.env, stdout=mutter_log, stderr=subprocess.STDOUT))
    wait_for(lambda: mutter.poll() is None and glob.glob(os.path.join(session.runtime, "wayland-mutter")),
             30, "mutter's socket")
    session.env["WAYLAND_DISPLAY"] = "wayland-mutter"
    desk = RemoteDesktopClient(session, address)
    run.at_end(desk.stop)

    tikko = run.tikko = start_tikko(session, args, WAYLAND_DEBUG="1", TIKKO_ZOOM="1")  # the design's places
    log = WaylandLog(tikko)
    wait_for(lambda: "set_title(\"%s\")" % BOARD in tikko.log_text(), 30, "the board shown")
    time.sleep(1)
    # The seat has a keyboard from the session's first key on, which can be lost.
    desk.type("q")
    wait_for(lambda: log.front() == (BOARD, True), 30, "the board in front and full screen (%r)" % (log.front(),))
    time.sleep(1)

    def wait_front(title, what):
        wait_for(lambda: tikko.ensure_alive() or log.front() == (title, True), 15,
                 "%s: %r in front and full screen (the log says %r)" % (what, title, log.front()))
        time.sleep(0.5)  # the keyboard comes to a window before the pointer can click it

    def hear(letter, what):
        samples, rate = hearing.read_wav(os.path.join(args.assets, letter + ".WAV"))
        since = tikko.output_frames()
        desk.type(letter)
        need = since + int(len(samples) * OUT_RATE / rate) + OUT_RATE // 10

        def heard():
            tikko.ensure_alive()
            out = tikko.output(since)
            return since + len(out) >= need and hearing.find(out, OUT_RATE, samples, rate)[0] >= hearing.HEARD
        wait_for(heard, 15, "the letter %s heard %s" % (letter, what))

    def keys_change_nothing(title):
        for name, keys in COMBOS.items():
            desk.combo(keys)
            time.sleep(0.4)
            desk.combo([ESCAPE])  # ends a move or resize the compositor might have begun
            time.sleep(0.2)
            check(log.front() == (title, True), "after %s %r is still in front and full screen (%r)"
                  % (name, title, log.front()))
            if title == BOARD:
                hear("a", "after " + name)

    keys_change_nothing(BOARD)
    desk.click(*centre(L.COLORSHAPES))
    wait_front(COLORS_SHAPES, "after the click on Colors and Shapes")
    keys_change_nothing(COLORS_SHAPES)
    desk.click(*centre(L.CS_GOTO_CHALKBOARD))
    wait_front(CHALKBOARD, "after the click on GoTo Chalk Board")
    keys_change_nothing(CHALKBOARD)
    desk.click(*centre(CB_GOTO_COLORS_SHAPES))
    wait_front(COLORS_SHAPES, "back from the ChalkBoard")
    desk.click(*centre(L.CS_GOTO_TIKKO))
    wait_front(BOARD, "back from Colors and Shapes")
    desk.click(*HELP_MENU)
    time.sleep(0.5)
    desk.click(*INSTRUCTIONS)
    wait_front(READ_ME, "after Help > Instructions")
    keys_change_nothing(READ_ME)
    desk.click(*centre(L.READ_ME_DONE, menu_bar=False))
    wait_front(BOARD, "after Done")
    hear("b", "after Done")


if __name__ == "__main__":
    sys.exit(wayland_run.main(steps, "tikko-mutter-", Session, needs=("mutter", "dbus-daemon")))
