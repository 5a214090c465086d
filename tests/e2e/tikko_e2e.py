"""Runs one end-to-end scenario of the real program on a real X server.

    python3 tikko_e2e.py SCENARIO --tikko build/tikko --assets assets --screens build/e2e-screens

It runs itself again under `xvfb-run -a -s "-screen 0 1280x1024x24"`, from a display number
picked at random so that runs side by side (other worktrees, other scenarios) seldom meet,
and once more on another number when the display turned out to be someone else's.
The scenario starts a window manager and the program, acts with the mouse and keyboard as a
person does, and judges only what shows on the screen and what comes out of the sound card.
Exit code 0 when it passed, 1 when it failed (with the reason, the program's log and a
screenshot of the moment in the screens folder).
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import desktop  # noqa: E402
from desktop import Failure, check  # noqa: E402
from program import Tikko  # noqa: E402
import scenarios  # noqa: E402


class Session:
    """One scenario's desktop, program and program directory."""

    def __init__(self, args):
        self.args = args
        self.workdir = tempfile.mkdtemp(prefix="tikko-e2e-%s-" % args.scenario)
        shots = args.scenario + ("-" + args.desktop if args.one_desktop else "")
        self.desktop = desktop.Desktop(self.workdir, args.screens, shots)
        self.desktop_name = args.desktop
        self.tikko = Tikko(os.path.abspath(args.tikko), os.path.abspath(args.assets), self.workdir)
        self.assets = os.path.abspath(args.assets)

    def close(self, keep):
        self.tikko.stop()
        self.desktop.stop()
        if not keep:
            shutil.rmtree(self.workdir, ignore_errors=True)


SCREEN = "-screen 0 1280x1024x24"
NO_DISPLAY = 75  # the inner run could not use its display: try another


def under_xvfb(argv, screens):
    check(shutil.which("xvfb-run") is not None, "missing tool: xvfb-run (run scripts/setup.sh)")
    for _ in range(4):
        number = random.randint(100, 4000)
        with tempfile.TemporaryDirectory() as scratch:
            started = os.path.join(scratch, "started")
            code = subprocess.call(["xvfb-run", "-a", "-n", str(number), "-s", screens,
                                    sys.executable, os.path.abspath(__file__),
                                    "--inside", started] + argv)
            # No start at all: Xvfb could not take the display it was given.
            if code != NO_DISPLAY and (code == 0 or os.path.exists(started)):
                return code
        print("display :%d was not ours; trying another" % number)
    return 1


def on_every_desktop(argv, screens):
    """Runs the scenario under each desktop at once, each on an X server of its own; the
    output of each run is printed after it, in the table's order."""
    runs = {}
    for name in sorted(desktop.DESKTOPS):
        log = tempfile.TemporaryFile(mode="w+")
        runs[name] = (log, subprocess.Popen([sys.executable, os.path.abspath(__file__)] + argv +
                                            ["--desktop", name, "--one-desktop"],
                                            stdout=log, stderr=subprocess.STDOUT))
    failed = []
    for name, (log, process) in runs.items():
        if process.wait() != 0:
            failed.append(name)
        log.seek(0)
        print("==== %s ====\n%s" % (name, log.read()))
    print("failed on: %s" % " ".join(failed) if failed else "PASSED on every desktop")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(scenarios.ALL))
    parser.add_argument("--tikko", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--screens", required=True)
    parser.add_argument("--inside", metavar="STARTED", help="already under xvfb-run: touch this")
    parser.add_argument("--desktop", choices=sorted(desktop.DESKTOPS),
                        help="the window manager and panel to run under (openbox alone without)")
    parser.add_argument("--one-desktop", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if not args.inside:
        if args.scenario in scenarios.EVERY_DESKTOP and not args.one_desktop:
            return on_every_desktop(sys.argv[1:], scenarios.SCREENS.get(args.scenario, SCREEN))
        if args.scenario != "zoom":
            return under_xvfb(sys.argv[1:], scenarios.SCREENS.get(args.scenario, SCREEN))
        # The zoom scenario runs once on each screen size of its table, each its own X server.
        failed = [size for size in scenarios.ZOOM_SCREENS
                  if under_xvfb(sys.argv[1:], "-screen 0 %sx24" % size) != 0]
        print("zoom failed on: %s" % " ".join(failed) if failed else "PASSED on every screen")
        return 1 if failed else 0
    open(args.inside, "w").close()

    desktop.require_tools()
    check(os.access(args.tikko, os.X_OK), "no program at " + args.tikko)
    session = Session(args)
    passed = False
    try:
        session.desktop.start_window_manager(args.desktop)
    except desktop.DisplayUnavailable as failure:
        print(failure)
        session.close(keep=False)
        return NO_DISPLAY
    try:
        scenarios.ALL[args.scenario](session)
        passed = True
    except Failure as failure:
        print("FAILED: %s" % failure)
        traceback.print_exc()
        try:
            session.desktop.save(session.desktop.screenshot(), "at-failure")
        except Exception:  # a screenshot of the failure is a courtesy, not a result
            pass
    finally:
        if not passed:
            print("---- program log (%s) ----" % session.tikko.log_path)
            print(session.tikko.log_text()[-4000:])
            print("---- kept: %s" % session.workdir)
        session.close(keep=not passed)
    print("PASSED" if passed else "")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
