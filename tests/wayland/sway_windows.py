"""The windows stay put in a native Wayland session: the real program under headless sway,
keys through wtype, clicks through a virtual pointer.

    python3 sway_windows.py --tikko build/tikko --assets assets

- sway's close (`swaymsg kill`, what an overview's close button sends too), twice on each of
  the board, Colors and Shapes, the ChalkBoard and the Read Me: the window stays, in front and
  full screen, and the board still speaks the letter typed;
- full screen taken from the board (`swaymsg fullscreen disable`; the Read Me taking it, as
  sway keeps one full-screen window per workspace; another program's window given the focus)
  comes back within a second of the board's having the focus again;
- the program under sway's Xwayland says in its log that the compositor decides.

Run as root, it runs sway and the program as an unprivileged user (see sway_lock.py).
Exit code 0 when it passed.
"""

import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))

import layout as L  # noqa: E402
from desktop import check, px, wait_for  # noqa: E402
from sway_lock import COMBOS, Session, start_tikko, wait_heard  # noqa: E402
from virtual_pointer import VirtualPointer  # noqa: E402
import wayland_run  # noqa: E402

WIDTH, HEIGHT = 1280, 1024
BOARD = "   Tikko"
COLORS_SHAPES = "   Tikko     Colors & Shapes"
CHALKBOARD = "   Tikko    ChalkBoard"
READ_ME = "Read Me"
# The height of a window's menu bar, above the design's origin (zoom 1).
MENU_BAR = 19
# The ChalkBoard's button back to Colors and Shapes, in its tool frame.
# The board's Help menu and its first item, "Instructions", where the menu bar's font puts them.
HELP_MENU = (380, 9)
INSTRUCTIONS = (400, 29)
CB_GOTO_COLORS_SHAPES = (7425, L.CB_FRAME_TOP + 450, 1995, 1095)
# How long a window may be out of full screen.
PUT_BACK_S = 1.0


def centre(rect, menu_bar=True):
    left, top, width, height = rect
    return px(left + width // 2), px(top + height // 2) + (MENU_BAR if menu_bar else 0)


class Scenario:
    def __init__(self, session, tikko, pointer):
        self.session, self.tikko, self.pointer = session, tikko, pointer

    def swaymsg(self, *command, check_rc=True):
        return subprocess.run(self.session.as_user + ["swaymsg"] + list(command), env=self.session.env,
                              check=check_rc, stdout=subprocess.DEVNULL).returncode == 0

    def wait_front(self, name, what, timeout=30):
        start = time.monotonic()
        wait_for(lambda: self.session.focused() == (name, True), timeout,
                 "%s: %r in front and full screen (sway has %r)" % (what, name, self.session.focused()))
        print("%s: %r in front and full screen after %.2f s" % (what, name, time.monotonic() - start))
        time.sleep(0.3)  # drawn, for the next click

    def click(self, rect, menu_bar=True):
        self.pointer.click(*centre(rect, menu_bar))

    def close_twice(self, name):
        self.wait_front(name, "before the closes")
        for n in (1, 2):
            self.swaymsg("kill")
            time.sleep(0.5)
            self.tikko.ensure_alive()
            check(self.session.focused() == (name, True),
                  "after close %d %r is still in front and full screen (sway has %r)" % (n, name, self.session.focused()))

    def shortcuts_held(self, what):
        """sway's bindings (each touches a marker file) do not fire: the inhibitor holds."""
        for name, (_, keys) in COMBOS.items():
            self.session.wtype(*keys)
        time.sleep(0.3)
        fired = [name for name in COMBOS if self.session.fired(name)]
        check(not fired, "%s: %s reached the desktop past the lock" % (what, ", ".join(fired)))

    def open_instructions(self):
        # Clicks: a new virtual keyboard takes the focus from an open menu, which then closes.
        self.pointer.click(*HELP_MENU)
        time.sleep(0.5)
        self.pointer.click(*INSTRUCTIONS)


def steps(run, args):
    session = run.session
    display_file = os.path.join(session.markers, "display")
    # sway's own children learn Xwayland's display from it.
    session.start_sway("exec sh -c 'echo $DISPLAY > %s'\n" % display_file)
    pointer = VirtualPointer(os.path.join(session.runtime, session.env["WAYLAND_DISPLAY"]), WIDTH, HEIGHT)

    tikko = run.tikko = start_tikko(session, args, TIKKO_ZOOM="1")  # the design's places, in the corner
    s = Scenario(session, tikko, pointer)
    s.wait_front(BOARD, "at start")
    time.sleep(1)  # the inhibitor is asked for as Qt hears of the focus

    s.close_twice(BOARD)
    wait_heard(session, tikko, args.assets, "a")

    s.click(L.COLORSHAPES)
    s.close_twice(COLORS_SHAPES)
    s.click(L.CS_GOTO_CHALKBOARD)
    s.close_twice(CHALKBOARD)
    s.click(CB_GOTO_COLORS_SHAPES)
    s.wait_front(COLORS_SHAPES, "back from the ChalkBoard")
    s.click(L.CS_GOTO_TIKKO)
    s.wait_front(BOARD, "back from Colors and Shapes")

    # The Read Me takes full screen from the board; Done gives it back.
    s.open_instructions()
    s.close_twice(READ_ME)
    s.click(L.READ_ME_DONE, menu_bar=False)
    s.wait_front(BOARD, "after Done", PUT_BACK_S + 1)
    s.shortcuts_held("after Done")

    s.swaymsg("fullscreen", "disable")
    s.wait_front(BOARD, "after full screen was disabled", PUT_BACK_S + 1)

    # Another program's window given the focus takes full screen from the board. Only the
    # compositor gives the focus back (a client cannot take it); full screen follows.
    other = subprocess.Popen(session.as_user + ["weston-flower"], env=session.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: s.swaymsg('[title="^Flower$"]', "focus", check_rc=False), 10,
                 "another program's window focused")
        wait_for(lambda: session.focused() == ("Flower", False), 10, "the other window in front")
        s.swaymsg('[title="^%s$"]' % BOARD, "focus")
        s.wait_front(BOARD, "after another program's window had the focus", PUT_BACK_S + 1)
        s.shortcuts_held("after another program's window had the focus")
    finally:
        other.terminate()
        other.wait(10)
    wait_heard(session, tikko, args.assets, "b")

    tikko.stop()
    log = tikko.log_text()
    check("key lock" not in log and "QObject::connect" not in log,
          "the program ran without complaint: %r" % log[-500:])

    # Under sway's Xwayland: the program says the compositor decides.
    wait_for(lambda: os.path.exists(display_file) and open(display_file).read().strip(), 10,
             "sway's Xwayland display")
    display = open(display_file).read().strip()
    tikko = run.tikko = start_tikko(session, args, platform="xcb", subdir="x", DISPLAY=display)
    wait_for(lambda: "under Xwayland the compositor decides" in tikko.log_text(), 30,
             "the log line under Xwayland (%s)" % display)
    tikko.ensure_alive()


if __name__ == "__main__":
    sys.exit(wayland_run.main(steps, "tikko-sway-windows-", Session, needs=("sway", "wtype", "swaymsg")))
