"""The desktop a person sits at: an X server (started around us by xvfb-run), a window
manager, the screen as pixels, and a mouse and keyboard driven through xdotool.

Every wait polls a condition with a generous deadline; nothing sleeps for correctness.
"""

import os
import re
import shutil
import signal
import subprocess
import time

import numpy as np

TOOLS = ("xdotool", "openbox", "import", "convert", "identify", "xwininfo", "xprop", "fc-match")

TWIPS_PER_PIXEL = 15

# The desktops the scenarios run under, each with its stock settings: the window manager's
# command, its panel's (None where the window manager draws its own task bar, or has none),
# and whether it needs a session bus.
DESKTOPS = {
    "openbox": (["openbox", "--config-file", "/etc/xdg/openbox/rc.xml"], ["tint2"], False),
    "xfwm4": (["xfwm4"], ["xfce4-panel"], True),
    "icewm": (["icewm"], None, False),
    "fluxbox": (["fluxbox"], None, False),
    "metacity": (["metacity"], None, True),
    "mutter": (["mutter", "--x11"], None, True),
    "kwin": (["kwin_x11"], None, True),
}


class Failure(AssertionError):
    pass


class DisplayUnavailable(Exception):
    """The X server on DISPLAY is not the one started for us."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def require_tools():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    check(not missing, "missing tools: " + ", ".join(missing) + " (run scripts/setup.sh)")
    check("DISPLAY" in os.environ, "no DISPLAY: run under xvfb-run")


def wait_for(condition, timeout, what, interval=0.1):
    """Polls condition() until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %g s waiting for %s" % (timeout, what))
        time.sleep(interval)


def px(twips):
    """Twips to pixels, rounded as the program rounds them."""
    half = TWIPS_PER_PIXEL // 2
    return (twips + half) // TWIPS_PER_PIXEL if twips >= 0 else -((-twips + half) // TWIPS_PER_PIXEL)


def bgr(value):
    """A colour written &H00BBGGRR, as (r, g, b)."""
    return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)


def run(*args, check_rc=True):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if check_rc and done.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.strip()))
    return done.stdout


class Window:
    """A top-level window as the X server places it."""

    def __init__(self, wid, x, y, width, height, viewable):
        self.wid, self.x, self.y, self.width, self.height = wid, x, y, width, height
        self.viewable = viewable

    def __repr__(self):
        return "Window(%s at %d,%d %dx%d%s)" % (self.wid, self.x, self.y, self.width, self.height,
                                                "" if self.viewable else " unmapped")


class Place:
    """Twip places on a window's client area, whose top-left corner is at (x0, y0) on screen."""

    def __init__(self, x0, y0):
        self.x0, self.y0 = x0, y0

    def point(self, left, top):
        return (self.x0 + px(left), self.y0 + px(top))

    def centre(self, left, top, width, height):
        return (self.x0 + px(left) + px(width) // 2, self.y0 + px(top) + px(height) // 2)

    def rect(self, left, top, width, height, inset=0):
        """(x, y, w, h) on screen of a control, shrunk by `inset` pixels on every side."""
        x, y = self.point(left, top)
        return (x + inset, y + inset, px(width) - 2 * inset, px(height) - 2 * inset)


class WindowHistory:
    """What the X server tells of the window manager's frames from the moment this is made:
    nothing is missed, however briefly a window shows. The window manager puts each window
    it manages into a frame of its own, a child of the root window, and maps and unmaps the
    frame with it."""

    def __init__(self):
        from Xlib import X, display  # python3-xlib
        self.X = X
        self.display = display.Display()
        self.display.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()
        self.frames = {}   # frame id -> [client window id, (x, y, width, height)]
        self.events = []   # ("map" or "unmap", client window id as xdotool writes it, place)

    def read(self):
        """The windows mapped and unmapped so far, in order, with their frames' places."""
        X = self.X
        self.display.sync()  # the events of everything done before this have arrived
        while self.display.pending_events():
            e = self.display.next_event()
            if e.type == X.ReparentNotify:
                self.frames[e.parent.id] = [str(e.window.id), None]
            elif e.type == X.ConfigureNotify and e.window.id in self.frames:
                self.frames[e.window.id][1] = (e.x, e.y, e.width, e.height)
            elif e.type in (X.MapNotify, X.UnmapNotify) and not e.send_event and e.window.id in self.frames:
                client, place = self.frames[e.window.id]
                self.events.append(("map" if e.type == X.MapNotify else "unmap", client, place))
            elif e.type == X.UnmapNotify and e.send_event:
                # A client that takes its window off the screen tells the root window at
                # once, before the window manager unmaps the frame.
                for client, place in self.frames.values():
                    if client == str(e.window.id):
                        self.events.append(("unmap", client, place))
        return self.events


class Desktop:
    def __init__(self, workdir, screens_dir, scenario):
        self.workdir = workdir
        self.screens_dir = screens_dir
        self.scenario = scenario
        self.shots = 0
        self.wm = None
        self.panel = None
        self.bus_pid = None
        os.makedirs(screens_dir, exist_ok=True)

    # ---- the window manager -------------------------------------------------

    def start_window_manager(self, name=None):
        """Starts the desktop `name` of DESKTOPS (a window manager and its panel) with its
        stock settings, and waits until it manages the screen and its panel shows; without a
        name, openbox alone."""
        home = os.path.join(self.workdir, "home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        wm, panel, needs_bus = DESKTOPS[name] if name else (DESKTOPS["openbox"][0], None, False)
        name = name or "openbox"
        if needs_bus:
            # A session bus of the desktop's own, never the program's.
            out = run("dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1")
            address, pid = out.split()[:2]
            self.bus_pid = int(pid)
            env["DBUS_SESSION_BUS_ADDRESS"] = address
        if name == "xfwm4":
            # The panel's own default, as its first-start dialog's "Use default config" gives.
            channels = os.path.join(home, ".config", "xfce4", "xfconf", "xfce-perchannel-xml")
            os.makedirs(channels, exist_ok=True)
            shutil.copy("/etc/xdg/xfce4/panel/default.xml", os.path.join(channels, "xfce4-panel.xml"))
        self.wm_log = open(os.path.join(self.workdir, "desktop.log"), "w")
        self.wm = subprocess.Popen(wm, env=env, stdout=self.wm_log, stderr=subprocess.STDOUT)

        def running():
            if self.wm.poll() is not None:
                raise DisplayUnavailable("%s could not start on %s: %s" % (
                    name, os.environ.get("DISPLAY"), open(self.wm_log.name).read().strip()[-2000:]))
            out = run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check_rc=False)
            return "window id" in out
        wait_for(running, 60, "%s to manage the screen" % name)
        if panel:
            self.panel = subprocess.Popen(panel, env=env, stdout=self.wm_log, stderr=subprocess.STDOUT)
            wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--class", panel[0],
                                 check_rc=False).split(), 60, "the panel %s to show" % panel[0])

    def stop(self):
        for process in (self.panel, self.wm):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if self.bus_pid:
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.bus_pid = None

    # ---- windows ------------------------------------------------------------

    def window_ids(self, title_regex, only_visible=True):
        args = ["xdotool", "search"] + (["--onlyvisible"] if only_visible else []) + ["--name", title_regex]
        return run(*args, check_rc=False).split()

    def geometry(self, wid):
        out = run("xwininfo", "-id", wid, check_rc=False)
        field = lambda name: re.search(name + r":\s*(-?\d+)", out)
        if not field("Absolute upper-left X"):
            return None
        return Window(wid, int(field("Absolute upper-left X").group(1)),
                      int(field("Absolute upper-left Y").group(1)),
                      int(field("Width").group(1)), int(field("Height").group(1)),
                      "IsViewable" in out)

    def window(self, title_regex, timeout=30):
        """The one shown window whose title matches, once it is on the screen."""
        def shown():
            ids = self.window_ids(title_regex)
            windows = [w for w in (self.geometry(i) for i in ids) if w and w.viewable]
            return windows[0] if len(windows) == 1 else None
        return wait_for(shown, timeout, "the window titled /%s/ to show" % title_regex)

    def stacking(self):
        """The managed windows, bottom first, as the window manager stacks them."""
        out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING", check_rc=False)
        return [str(int(w, 16)) for w in out.split("#", 1)[-1].replace(",", " ").split()
                if w.startswith("0x")]

    def is_shown(self, title_regex):
        return any(w and w.viewable for w in (self.geometry(i) for i in self.window_ids(title_regex)))

    def watch_windows(self):
        """From now on, every window the window manager puts on the screen or takes off it."""
        return WindowHistory()

    # ---- the screen ---------------------------------------------------------

    def screenshot(self):
        raw = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:-"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout
        size = run("xwininfo", "-root")
        w = int(re.search(r"Width:\s*(\d+)", size).group(1))
        h = int(re.search(r"Height:\s*(\d+)", size).group(1))
        check(len(raw) == w * h * 3, "screenshot of %d bytes for a %dx%d screen" % (len(raw), w, h))
        return np.frombuffer(raw, dtype=np.uint8).reshape(h, w, 3)

    def save(self, image, label):
        """Keeps a screenshot in the screens folder, numbered in the order taken."""
        self.shots += 1
        name = "%s-%02d-%s.png" % (self.scenario, self.shots, label)
        path = os.path.join(self.screens_dir, name)
        h, w, _ = image.shape
        subprocess.run(["convert", "-size", "%dx%d" % (w, h), "-depth", "8", "rgb:-", path],
                       input=image.tobytes(), check=True)
        return path

    def wait_screen(self, condition, timeout, what):
        """Polls screenshots until condition(image) holds; returns that screenshot."""
        last = [None]

        def holds():
            last[0] = self.screenshot()
            return condition(last[0])
        try:
            wait_for(holds, timeout, what, interval=0.2)
        except Failure:
            if last[0] is not None:
                self.save(last[0], "failed")
            raise
        return last[0]

    # ---- mouse and keyboard -------------------------------------------------

    def pointer(self):
        out = run("xdotool", "getmouselocation", "--shell")
        return (int(re.search(r"X=(-?\d+)", out).group(1)), int(re.search(r"Y=(-?\d+)", out).group(1)))

    def move(self, x, y):
        # Not "mousemove --sync": it waits for a motion that never comes when the pointer is
        # already there.
        run("xdotool", "mousemove", str(x), str(y))
        wait_for(lambda: self.pointer() == (x, y), 10, "the pointer at %d,%d" % (x, y), 0.02)

    def click(self, x, y, button=1):
        self.move(x, y)
        run("xdotool", "click", str(button))

    def double_click(self, x, y):
        self.move(x, y)
        run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")

    def drag(self, points, button=1, modifier=None):
        """Presses at the first point, moves through the others, releases at the last."""
        self.move(*points[0])
        if modifier:
            run("xdotool", "keydown", modifier)
        run("xdotool", "mousedown", str(button))
        for x, y in points[1:]:
            self.move(x, y)
        run("xdotool", "mouseup", str(button))
        if modifier:
            run("xdotool", "keyup", modifier)

    def type(self, text):
        run("xdotool", "type", "--delay", "60", text)

    def key(self, name):
        run("xdotool", "key", name)


# ---- looking at pixels --------------------------------------------------------

def crop(image, rect):
    x, y, w, h = rect
    return image[max(0, y):max(0, y + h), max(0, x):max(0, x + w)]


def share_of(image, rect, rgb, tolerance=8):
    """Which share of the pixels in rect have the colour rgb."""
    part = crop(image, rect).astype(int)
    if part.size == 0:
        return 0.0
    close = np.all(np.abs(part - np.array(rgb)) <= tolerance, axis=2)
    return float(close.mean())


def colour_at(image, x, y):
    return tuple(int(c) for c in image[y, x])
