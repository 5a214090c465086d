"""The key lock in a native Wayland session: the real program under headless sway, keys sent
through the virtual-keyboard protocol with wtype, sway's own key bindings as the desktop.

    python3 sway_lock.py --tikko build/tikko --assets assets

sway will not run as root: run as root, the test creates an unprivileged user and runs
sway, wtype and the program as that user. Each binding touches a marker file: a binding that
fires while the board is in front is a key that got past the lock. Exit code 0 when it passed.
"""

import glob
import os
import pwd
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import hearing  # noqa: E402
from desktop import Failure, check, wait_for  # noqa: E402
from program import OUT_RATE, Tikko  # noqa: E402
import wayland_run  # noqa: E402

USER = "tikko-wayland-test"
TRIES = 20

# name: (sway binding, wtype arguments)
COMBOS = {
    "super": ("--release Super_L", ["-k", "Super_L"]),
    "super-return": ("Mod4+Return", ["-M", "logo", "-k", "Return", "-m", "logo"]),
    "alt-tab": ("Mod1+Tab", ["-M", "alt", "-k", "Tab", "-m", "alt"]),
    "alt-f4": ("Mod1+F4", ["-M", "alt", "-k", "F4", "-m", "alt"]),
    "ctrl-alt-right": ("Ctrl+Mod1+Right", ["-M", "ctrl", "-M", "alt", "-k", "Right", "-m", "alt", "-m", "ctrl"]),
    "ctrl-escape": ("Ctrl+Escape", ["-M", "ctrl", "-k", "Escape", "-m", "ctrl"]),
}


def test_user():
    """The unprivileged user, made at its first use. The Wayland tests run side by side: one
    that finds another making the user (its useradd fails, the files locked or the user
    there) waits for it."""
    deadline = time.monotonic() + 30
    while True:
        try:
            return pwd.getpwnam(USER)
        except KeyError:
            pass
        made = subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", USER],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if made.returncode != 0:
            check(time.monotonic() < deadline, "the test's user could not be made: %s" % made.stderr.strip())
            time.sleep(0.5)


class Session:
    def __init__(self, workdir):
        self.workdir = workdir
        self.markers = os.path.join(workdir, "markers")
        self.runtime = os.path.join(workdir, "runtime")
        os.makedirs(self.markers)
        os.makedirs(self.runtime, mode=0o700)
        os.chmod(self.runtime, 0o700)
        self.as_user = []
        if os.getuid() == 0:
            entry = test_user()
            for root, dirs, files in os.walk(workdir):
                for name in [root] + [os.path.join(root, n) for n in dirs + files]:
                    os.chown(name, entry.pw_uid, entry.pw_gid)
            self.as_user = ["setpriv", "--reuid", str(entry.pw_uid), "--regid", str(entry.pw_gid),
                            "--clear-groups", "--"]
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        self.env.update(XDG_RUNTIME_DIR=self.runtime, HOME=workdir, WLR_BACKENDS="headless",
                        WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        self.sway = None

    def start_sway(self, extra_config=""):
        config = os.path.join(self.workdir, "sway.config")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution 1280x1024\n" + extra_config)
            for name, (binding, _) in COMBOS.items():
                f.write("bindsym %s exec touch %s\n" % (binding, os.path.join(self.markers, name)))
        os.chmod(config, 0o644)
        self.sway_log = open(os.path.join(self.workdir, "sway.log"), "w")
        # With its debug log, sway says when it adds a window's shortcuts inhibitor (and, unless
        # its configuration says otherwise, activates it at once).
        self.sway = subprocess.Popen(self.as_user + ["sway", "--debug", "--config", config], env=self.env,
                                     stdout=self.sway_log, stderr=subprocess.STDOUT)
        socket = lambda: (glob.glob(os.path.join(self.runtime, "wayland-*[0-9]")) or [None])[0]
        wait_for(lambda: self.sway.poll() is None and socket(), 30, "sway's socket")
        self.env["WAYLAND_DISPLAY"] = os.path.basename(socket())
        self.env["SWAYSOCK"] = (glob.glob(os.path.join(self.runtime, "sway-ipc.*")) or [""])[0]

    def inhibitors_added(self):
        """How many shortcuts inhibitors sway has added so far."""
        self.sway_log.flush()
        with open(self.sway_log.name, errors="replace") as f:
            return f.read().count("Adding keyboard shortcuts inhibitor")

    def wtype(self, *args):
        subprocess.run(self.as_user + ["wtype"] + list(args), env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def fired(self, name):
        return os.path.exists(os.path.join(self.markers, name))

    def clear(self, name):
        if self.fired(name):
            os.unlink(os.path.join(self.markers, name))

    def focused(self):
        """The focused window's name and whether it is full screen, from sway's tree."""
        import json
        out = subprocess.run(self.as_user + ["swaymsg", "-t", "get_tree", "-r"], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        try:
            tree = json.loads(out)
        except ValueError:
            return None
        stack = [tree]
        while stack:
            node = stack.pop()
            if node.get("focused") and node.get("type") in ("con", "floating_con"):
                return node.get("name"), node.get("fullscreen_mode") == 1
            stack += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def stop(self):
        if self.sway and self.sway.poll() is None:
            self.sway.terminate()
            self.sway.wait(10)


def start_tikko(session, args, platform="wayland", subdir="t", **extra_env):
    # A copy of the program, which the test's user can run wherever the build lies.
    exe = os.path.join(session.workdir, "tikko")
    shutil.copy(args.tikko, exe)
    tikko = Tikko(exe, os.path.abspath(args.assets), os.path.join(session.workdir, subdir))
    if session.as_user:
        entry = pwd.getpwnam(USER)
        os.chown(exe, entry.pw_uid, entry.pw_gid)
        for root, dirs, files in os.walk(tikko.workdir):
            for name in [root] + [os.path.join(root, n) for n in dirs + files]:
                os.chown(name, entry.pw_uid, entry.pw_gid)
    env = dict(session.env, QT_QPA_PLATFORM=platform, SDL_AUDIODRIVER="disk",
               WAYLAND_DEBUG=os.environ.get("TIKKO_WAYLAND_DEBUG", ""),
               SDL_DISKAUDIOFILE=tikko.out_path, SDL_DISKAUDIOFILEIN=tikko.in_path)
    env.update(extra_env)
    tikko.log = open(tikko.log_path, "w")
    tikko.proc = subprocess.Popen(session.as_user + [tikko.exe], cwd=tikko.progdir, env=env,
                                  stdout=tikko.log, stderr=subprocess.STDOUT)
    return tikko


def wait_heard(session, tikko, assets, letter):
    """Types the letter on the board until its sound has come out of the speakers."""
    since = tikko.output_frames()
    # One letter after a silent key: a second letter would restart the sound, and the restart's
    # first moments still carry the end of the one it cut short, so no copy would be whole.
    # The silent key goes first because a new virtual keyboard may lose its first key.
    typed_keys = ["-k", "Shift_L", "-s", "200", letter]
    session.wtype(*typed_keys)
    samples, rate = hearing.read_wav(os.path.join(assets, letter + ".WAV"))
    need = since + int(len(samples) * OUT_RATE / rate) + OUT_RATE // 10
    best = [0.0]
    typed = [time.monotonic()]

    def heard():
        tikko.ensure_alive()
        if time.monotonic() - typed[0] > 5:  # a new keyboard's first keys may be lost
            session.wtype(*typed_keys)
            typed[0] = time.monotonic()
        out = tikko.output(since)
        if since + len(out) < need:
            return False
        best[0] = hearing.find(out, OUT_RATE, samples, rate)[0]
        return best[0] >= hearing.HEARD
    try:
        wait_for(heard, 30, "the letter %s heard" % letter)
    except Failure as failure:
        raise Failure("%s (best likeness %.2f, %d frames played since it was typed)"
                      % (failure, best[0], tikko.output_frames() - since))


def each_binding_fires(session, what):
    for name, (_, keys) in COMBOS.items():
        session.clear(name)
        for _ in range(3):  # the first key of a new virtual keyboard may be lost
            session.wtype(*keys)
            try:
                wait_for(lambda: session.fired(name), 2, "")
                break
            except Failure:
                pass
        check(session.fired(name), "%s: the binding %s fires" % (what, name))
        session.clear(name)


def steps(run, args):
    session = run.session
    session.start_sway()
    each_binding_fires(session, "before the program")

    tikko = run.tikko = start_tikko(session, args)
    wait_for(lambda: (session.focused() or ("", False)) == ("   Tikko", True), 30,
             "the board focused and full screen")
    # sway focuses the window before the program hears of it and asks for the inhibitor.
    wait_for(lambda: session.inhibitors_added() > 0, 30, "sway to add the board's shortcuts inhibitor")
    for name, (_, keys) in COMBOS.items():
        for _ in range(TRIES):
            session.wtype(*keys)
        time.sleep(0.3)
        check(not session.fired(name), "%s reached the desktop past the lock" % name)
        check(session.focused() == ("   Tikko", True), "after %s the board is still in front" % name)
        tikko.ensure_alive()

    # Typing still reaches the board: the letter is heard.
    wait_heard(session, tikko, args.assets, "a")

    # Once the program has ended, the desktop's keys are the desktop's again.
    tikko.stop()
    log = tikko.log_text()
    check("key lock" not in log and "QObject::connect" not in log,
          "the program ran without complaint: %r" % log[-500:])
    each_binding_fires(session, "after the program ended")


if __name__ == "__main__":
    sys.exit(wayland_run.main(steps, "tikko-sway-", Session, needs=("sway", "wtype", "swaymsg")))
