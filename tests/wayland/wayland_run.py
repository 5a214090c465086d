"""What every Wayland scenario does around its own steps: the command line (--tikko, --assets
and any options of its own), a working folder with a session in it, and the end of the run.
At the end the program under test and whatever else the scenario started are stopped, the
folder is removed when the run passed, and the run is reported as CTest and the README read
it: "PASSED", or "FAILED: why" with the end of the program's log and the folder kept.
"""

import argparse
import os
import shutil
import tempfile

from desktop import Failure, check  # tests/e2e, which the scenario put on the path


class Run:
    """One run: its working folder and session, the program under test as last started and
    what else the scenario started."""

    def __init__(self, workdir, session):
        self.workdir, self.session = workdir, session
        self.tikko = None  # the program as last started, set by the steps; stopped at the end
        self._ends = []

    def at_end(self, stop):
        """stop() is called at the end of the run, passed or not, after the program has been
        stopped and before whatever was given earlier."""
        self._ends.append(stop)

    def started(self, process):
        """The process, ended at the end of the run if it still runs then."""
        def end():
            if process.poll() is None:
                process.terminate()
                process.wait(10)
        self.at_end(end)
        return process

    def end(self):
        if self.tikko:
            self.tikko.stop()
        for stop in reversed(self._ends):
            stop()
        self.session.stop()


def run(steps, args, workdir_prefix, session_type):
    workdir = tempfile.mkdtemp(prefix=workdir_prefix.format(**vars(args)))
    os.chmod(workdir, 0o755)
    this = Run(workdir, session_type(workdir))
    passed = False
    try:
        steps(this, args)
        passed = True
    except Failure as failure:
        print("FAILED: %s" % failure)
        if this.tikko:
            print("---- program log (end) ----\n" + this.tikko.log_text()[-3000:])
        print("---- kept: %s" % workdir)
    finally:
        this.end()
        if passed:
            shutil.rmtree(workdir, ignore_errors=True)
    print("PASSED" if passed else "")
    return 0 if passed else 1


def main(steps, workdir_prefix, session_type, needs=(), parser=None):
    """Runs steps(run, args) once with the command line's arguments and returns the exit code,
    0 when it passed. workdir_prefix may name arguments ("tikko-{compositor}-"); needs are
    the tools without which the scenario cannot start; parser holds the scenario's own
    options."""
    parser = parser or argparse.ArgumentParser()
    parser.add_argument("--tikko", required=True)
    parser.add_argument("--assets", required=True)
    args = parser.parse_args()
    if needs:
        names = ", ".join(needs[:-1]) + " or " + needs[-1] if len(needs) > 1 else needs[0]
        check(all(shutil.which(tool) for tool in needs), "missing " + names)
    return run(steps, args, workdir_prefix, session_type)
