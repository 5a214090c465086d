"""The real program as a person starts it: its own process, in a program directory seeded
with the bundled assets, on the X server's screen, with SDL's disk driver as the sound card
(what it plays goes to a file, what it records comes from one).
"""

import glob
import os
import shutil
import signal
import subprocess
import time

import numpy as np

from desktop import check, wait_for

# What the engine hands the output device, as SDL's disk driver writes it: float stereo.
OUT_RATE = 48000
OUT_CHANNELS = 2
# What the disk driver's capture device reads: float mono.
IN_RATE = 48000
IN_CHANNELS = 1
SAMPLE = np.dtype("<f4")
# The disk driver, unless a run asks for another (the dummy driver plays to nowhere: only the
# scenarios that do not listen can run on it).
AUDIO_DRIVER = os.environ.get("TIKKO_E2E_AUDIO_DRIVER", "disk")
# A playing output writes a period every few milliseconds; one that wrote nothing for this
# long (seconds) is resting.
RESTING = 1.0


class Tikko:
    def __init__(self, exe, assets, workdir, zoom="1"):
        self.exe = exe
        # The scenarios of the design's exact places run at zoom 1; None: the screen's zoom.
        self.zoom = zoom
        self.workdir = workdir
        self.progdir = os.path.join(workdir, "program")
        self.runtime = os.path.join(workdir, "runtime")
        self.out_path = os.path.join(workdir, "out.raw")
        self.in_path = os.path.join(workdir, "in.raw")
        self.log_path = os.path.join(workdir, "tikko.log")
        self.proc = None
        os.makedirs(self.progdir)
        os.makedirs(self.runtime, mode=0o700)
        os.chmod(self.runtime, 0o700)
        seeded = [f for f in glob.glob(os.path.join(assets, "*.*")) if os.path.isfile(f)]
        for f in seeded:
            shutil.copy(f, self.progdir)
        self.set_input(np.zeros(IN_RATE, dtype=np.float32))

    def asset(self, name):
        return os.path.join(self.progdir, name)

    def set_input(self, mono):
        """What the microphone will hear (the disk driver reads silence after its end)."""
        frames = np.repeat(np.asarray(mono, dtype=np.float32)[:, None], IN_CHANNELS, axis=1)
        frames.astype(SAMPLE).tofile(self.in_path)

    def environment(self):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)  # the test runner's offscreen platform is not for us
        env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.runtime,
                   HOME=os.path.join(self.workdir, "home"),
                   SDL_AUDIODRIVER=AUDIO_DRIVER, SDL_DISKAUDIOFILE=self.out_path,
                   SDL_DISKAUDIOFILEIN=self.in_path)
        # No session bus here: name one that is not there, so that the D-Bus library Qt loads
        # does not start one by forking (which can hang a sanitized program).
        env.setdefault("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + os.path.join(self.runtime, "no-session-bus"))
        env.pop("TIKKO_ZOOM", None)
        if self.zoom is not None:
            env["TIKKO_ZOOM"] = self.zoom
        os.makedirs(env["HOME"], exist_ok=True)
        return env

    def start(self):
        self.log = open(self.log_path, "w")
        self.proc = subprocess.Popen([self.exe], cwd=self.progdir, env=self.environment(),
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def start_another(self, timeout=30):
        """Starts a second copy as the same user in the same directory and waits for it to
        end; returns its exit code and what it wrote (None, None when it keeps running)."""
        env = dict(self.environment(), SDL_DISKAUDIOFILE=self.out_path + ".second")
        try:
            done = subprocess.run([self.exe], cwd=self.progdir, env=env, timeout=timeout,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        except subprocess.TimeoutExpired:
            return None, None
        return done.returncode, done.stdout

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def ensure_alive(self):
        check(self.alive(), "the program ended (exit code %s)" % (self.proc and self.proc.returncode))

    def wait_exit(self, timeout):
        """Waits for the process to end; returns its exit code and the time it was seen gone."""
        wait_for(lambda: not self.alive(), timeout, "the program to end", interval=0.02)
        return self.proc.returncode, time.monotonic()

    def stop(self):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def log_text(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    # ---- what came out of the speakers ---------------------------------------

    def input_frames(self):
        """How far the sound card's microphone has read its input file, in frames; None while
        the program has it closed. Under load the stand-in card reads slower than real time."""
        fds = "/proc/%d/fd" % self.proc.pid
        try:
            for fd in os.listdir(fds):
                if os.readlink(os.path.join(fds, fd)) == self.in_path:
                    with open("/proc/%d/fdinfo/%s" % (self.proc.pid, fd)) as info:
                        pos = int(info.readline().split()[1])
                    return pos // (SAMPLE.itemsize * IN_CHANNELS)
        except (OSError, ValueError, IndexError):
            pass
        return None

    def output_frames(self):
        """How many frames the sound card has played so far."""
        try:
            return os.path.getsize(self.out_path) // (SAMPLE.itemsize * OUT_CHANNELS)
        except OSError:
            return 0

    def output(self, start=0, end=None):
        """Frames [start, end) of the output, as an (n, channels) float array."""
        frames = self.output_frames() if end is None else min(end, self.output_frames())
        if frames <= start:
            return np.zeros((0, OUT_CHANNELS), dtype=np.float32)
        with open(self.out_path, "rb") as f:
            f.seek(start * SAMPLE.itemsize * OUT_CHANNELS)
            data = np.fromfile(f, dtype=SAMPLE, count=(frames - start) * OUT_CHANNELS)
        return data[: (len(data) // OUT_CHANNELS) * OUT_CHANNELS].reshape(-1, OUT_CHANNELS)

    def heard(self, since, seconds, timeout=30):
        """What a listener heard over `seconds` from output frame `since` on, as an
        (n, channels) array of `seconds` long. An output that has been quiet for a few
        seconds rests: it writes no frames until a sound comes, and the frames it did not
        write are silence. So this waits until the frames are there, or until `seconds` have
        passed since the call with the output standing still for RESTING seconds."""
        end = since + int(seconds * OUT_RATE)
        called = time.monotonic()
        frames = self.output_frames()
        last_change = called
        while frames < end:
            time.sleep(0.02)
            self.ensure_alive()
            now, played = time.monotonic(), self.output_frames()
            if played != frames:
                frames, last_change = played, now
            elif now - called >= seconds and now - last_change >= RESTING:
                break
            check(now - called < seconds + timeout, "%d frames of sound output (%d played)" % (end, frames))
        out = self.output(since, end)
        return np.concatenate([out, np.zeros((end - since - len(out), OUT_CHANNELS), dtype=out.dtype)])
