"""The installed package as a new user meets it: Tikko started from its desktop entry in an
empty home directory, on a real X server with openbox (the end-to-end harness of tests/e2e),
SDL's disk driver as the sound card.

    python3 installed_e2e.py [--screens DIR]

It checks that the board comes up and a typed key is heard, that the per-user program
directory was seeded with the installed files, that a parent's own a.WAV is kept and heard
at the next start, and, when voice packs are installed, that --voice picks one.
Exit code 0 when it passed.
"""

import argparse
import filecmp
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile
import traceback

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "e2e"))

import desktop  # noqa: E402
import hearing  # noqa: E402
import program  # noqa: E402
import scenarios  # noqa: E402
from desktop import check  # noqa: E402

DATA = "/usr/share/tikko"
ENTRY = "/usr/share/applications/org.example.tikko.desktop"
SCREEN = "-screen 0 1280x1024x24"
NO_DISPLAY = 75


def menu_command():
    """The command of the desktop entry, as a menu runs it."""
    with open(ENTRY) as f:
        line = next(l for l in f if l.startswith("Exec="))
    return shlex.split(line[len("Exec="):].strip())


class InstalledTikko(program.Tikko):
    """The program as the desktop starts it: its own empty home, no program directory yet."""

    def __init__(self, workdir):  # no seeding: the launcher does that
        self.workdir = workdir
        self.home = os.path.join(workdir, "home")
        self.progdir = os.path.join(self.home, ".local", "share", "tikko")
        self.runtime = os.path.join(workdir, "runtime")
        self.out_path = os.path.join(workdir, "out.raw")
        self.in_path = os.path.join(workdir, "in.raw")
        self.log_path = os.path.join(workdir, "tikko.log")
        self.proc = None
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        os.chmod(self.runtime, 0o700)
        self.set_input(program.np.zeros(program.IN_RATE, dtype=program.np.float32))

    def start(self, *args):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "LC_", "QT_")) and k not in ("LANG", "LANGUAGE")}
        # The scenario checks the board's design at its drawn places: zoom 1, as the other
        # scenarios of exact places run.
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, LANG="C.UTF-8", TIKKO_ZOOM="1",
                   SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.out_path,
                   SDL_DISKAUDIOFILEIN=self.in_path)
        self.log = open(self.log_path, "a")
        self.proc = subprocess.Popen(menu_command() + list(args), cwd=self.home, env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)


class Session:
    def __init__(self, workdir, screens):
        self.desktop = desktop.Desktop(workdir, screens, "installed")
        self.tikko = InstalledTikko(workdir)
        self.assets = DATA  # the sounds as installed, not the user's copies


def key_heard(session, key, sound_file, what):
    board = scenarios.wait_board(session)[0]
    since = session.tikko.output_frames()
    session.desktop.type(key)
    scenarios.wait_heard(session, hearing.read_wav(sound_file), since, what)
    return board


def scenario(session):
    d, tikko = session.desktop, session.tikko
    check(not os.path.exists(tikko.progdir), "the home starts empty")

    tikko.start()
    key_heard(session, "b", os.path.join(DATA, "b.WAV"), "the key b at the first start")
    d.save(d.screenshot(), "board")
    installed = sorted(f for f in os.listdir(DATA) if os.path.isfile(os.path.join(DATA, f)))
    missing = [f for f in installed if not os.path.isfile(os.path.join(tikko.progdir, f))]
    check(not missing, "the program directory was seeded; missing: %s" % " ".join(missing))
    differ = [f for f in installed
              if not filecmp.cmp(os.path.join(DATA, f), os.path.join(tikko.progdir, f), shallow=False)]
    check(not differ, "the seeded files are the installed ones; differ: %s" % " ".join(differ))
    tikko.stop()

    # A parent records their own "a" (here: the sound of seven, which nothing else plays):
    # the next start keeps it and plays it.
    own, recording = os.path.join(tikko.progdir, "a.WAV"), os.path.join(DATA, "c7.WAV")
    shutil.copy(recording, own)
    tikko.start()
    key_heard(session, "a", recording, "the parent's own a.WAV")
    check(filecmp.cmp(own, recording, shallow=False), "a.WAV is still the parent's")
    tikko.stop()

    voices = os.path.join(DATA, "voices")
    packs = sorted(os.listdir(voices)) if os.path.isdir(voices) else []
    if packs:
        lang = packs[0]
        tikko.start("--voice=" + lang)
        key_heard(session, "b", os.path.join(voices, lang, "b.WAV"), "b in the voice " + lang)
        check(filecmp.cmp(own, recording, shallow=False),
              "a.WAV is still the parent's after choosing a voice")
        tikko.stop()


def under_xvfb(argv):
    check(shutil.which("xvfb-run") is not None, "missing tool: xvfb-run")
    for _ in range(4):
        number = random.randint(100, 4000)
        with tempfile.TemporaryDirectory() as scratch:
            started = os.path.join(scratch, "started")
            code = subprocess.call(["xvfb-run", "-a", "-n", str(number), "-s", SCREEN,
                                    sys.executable, os.path.abspath(__file__),
                                    "--inside", started] + argv)
            if code != NO_DISPLAY and (code == 0 or os.path.exists(started)):
                return code
        print("display :%d was not ours; trying another" % number)
    return 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--screens", default=os.path.join(tempfile.gettempdir(), "tikko-installed-screens"))
    parser.add_argument("--inside", metavar="STARTED", help="already under xvfb-run: touch this")
    args = parser.parse_args()
    if not args.inside:
        return under_xvfb(["--screens", args.screens])
    open(args.inside, "w").close()

    desktop.require_tools()
    workdir = tempfile.mkdtemp(prefix="tikko-installed-")
    session = Session(workdir, args.screens)
    try:
        session.desktop.start_window_manager()
    except desktop.DisplayUnavailable as failure:
        print(failure)
        return NO_DISPLAY
    passed = False
    try:
        scenario(session)
        passed = True
    except desktop.Failure as failure:
        print("FAILED: %s" % failure)
        traceback.print_exc()
        try:
            session.desktop.save(session.desktop.screenshot(), "at-failure")
        except Exception:  # a screenshot of the failure is a courtesy, not a result
            pass
        print("---- program log (%s) ----" % session.tikko.log_path)
        print(session.tikko.log_text()[-4000:])
        print("---- kept: %s" % workdir)
    finally:
        session.tikko.stop()
        session.desktop.stop()
    if passed:
        shutil.rmtree(workdir, ignore_errors=True)
        print("PASSED: the installed Tikko")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
