"""Measures the whole program as a person starts and uses it: the real binary, a new process
in a fresh program directory seeded from assets/, on an X server (run under xvfb-run), with
openbox as the window manager and SDL's disk driver as the sound card.

    xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 bench/whole/whole.py \
        --tikko build/tikko --floor build/bench/whole/tikko_floor --assets assets \
        [--rounds 7] [--keys 8] [--base other/build/tikko]

Rounds alternate the programs in the same minutes, one start of each a round: the floor (a
bare Qt window of the board's kind, floor.cpp), the program, and another build of the
program when --base names one. The machine is shared, so only figures taken in the same
rounds compare.

(bench/whole/run.sh --screen 1920x1080 picks the X server's screen size; the program shows
its windows at that screen's zoom.)

With BENCH_DAMAGES=1 in the environment it prints, for each start, when each window mapped
and every area the X server reported drawn (ms after launch), to see what the start-up waits on.

Each run of the program (after one warm-up start of each program) measures:
  - launch (just before fork) to the board window mapped (MapNotify) and to the board fully
    drawn (the last damage the X server reports before the screen stays unchanged);
  - RSS and PSS (/proc/PID/smaps_rollup) five seconds after launch, music off, and five
    seconds after a click on "Start Music 1";
  - CPU share and wake-ups per second over ten idle seconds, music off and with a tune;
  - key press (XTEST, timed when the server has confirmed it) to the first non-silent sample
    of the letter handed to the sound driver, and to the letter drawn on the screen;
  - a click on a tune to its first note handed to the driver (the file's own lead-in taken
    off): the first tune of the run, then tunes started after "Stop Music"; the pointer
    rests on the button for 0.3 s before each of these clicks, as a person's does;
  - a key pressed 20, 60 and 100 ms after a click on another tune, to its sound (found in the
    music by correlation with the letter's file).
  - wake-ups per second over ten idle seconds starting 5 s after a last "Stop Music".
A run of the floor measures its start-up, memory and idle cost the same way.

How the sound's time is found. The disk driver renders one period per loop and writes it with
fwrite(), then sleeps SDL_DISKAUDIODELAY ms. Its file is opened unbuffered in the programs
measured here (unbuffered_out.c, preloaded), so each period reaches the kernel in a write() of
its own as the driver hands it over, and the file watch (inotify) sees the file grow period by
period. A sample's time is when the watch first saw the file hold it: never before the driver
had it (no sample can precede its cause), at most the watch's own delay after. Every latency
is checked for that, and a negative one ends the run with an error. The chunk sizes seen are
printed: one period's bytes when the watch keeps up.
"""

import argparse
import ctypes
import os
import select
import signal
import statistics
import struct
import sys
import time

import numpy as np
from Xlib import X, display as xdisplay
from Xlib.ext import damage, xtest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

import desktop  # noqa: E402  the e2e harness: window manager, screenshots
import layout as L  # noqa: E402
from program import Tikko, OUT_CHANNELS, SAMPLE  # noqa: E402
from scenarios import ZoomPlace, client_top, zoom_place  # noqa: E402
from menus import MenuBar  # noqa: E402
import hearing  # noqa: E402

# Keys whose sound file starts with sound at once (no lead-in), so that the first non-silent
# output sample is the start of the sound.
KEYS = "aeofhilmnrsuxy"
SILENT = 1e-5          # output samples at or below this are silence
QUIET_DRAWN = 1.0      # the board counts as drawn when nothing is drawn for this long
IN_MODIFY = 0x2
NEUTRAL = (640, 1015)               # where the pointer waits at each launch: the board's foot
HOVER = 0.3                        # seconds the pointer rests on a tune button before its click
LABEL8 = (4185, 240, 1260, 825)    # "Start  Music 2"
LABEL9 = (5625, 240, 1260, 825)    # "Start  Music 3"

TARGETS = {
    "launch_mapped_ms": None,
    "launch_drawn_ms": ("<", 120),
    "rss_off_mib": ("<", 46),
    "pss_off_mib": None,
    "rss_music_mib": None,
    "pss_music_mib": None,
    "cpu_off_pct": ("<", 0.2),
    "wakeups_off_s": ("<", 50),
    "cpu_music_pct": None,
    "wakeups_music_s": None,
    "key_sound_ms": ("<", 6.8),
    "key_screen_ms": ("<", 8),
}


def now():
    return time.monotonic()


class Inotify:
    """Write times of one file, as the kernel reports them."""

    def __init__(self, path):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, path.encode(), IN_MODIFY) < 0:
            raise OSError(ctypes.get_errno(), "inotify on " + path)
        self.file = os.open(path, os.O_RDONLY)
        self.writes = []  # (time seen, file size then)

    def read(self, t):
        try:
            os.read(self.fd, 65536)
        except BlockingIOError:
            return
        self.writes.append((t, os.fstat(self.file).st_size))

    def close(self):
        os.close(self.fd)
        os.close(self.file)


class Screen:
    """One connection to the X server: windows as they map, damage, and XTEST input."""

    def __init__(self):
        self.d = xdisplay.Display()
        self.root = self.d.screen().root
        if not self.d.has_extension("DAMAGE") or not self.d.has_extension("XTEST"):
            raise SystemExit("the X server lacks DAMAGE or XTEST")
        self.d.damage_query_version()
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.root.damage_create(damage.DamageReportRawRectangles)
        self.damage_event = self.d.extension_event.DamageNotify
        self.d.sync()
        self.maps = []     # (time, window id, title)
        self.damages = []  # (time, x, y, w, h) on the screen

    def fileno(self):
        return self.d.fileno()

    def pump(self, t):
        while self.d.pending_events():
            e = self.d.next_event()
            if e.type == self.damage_event:
                a = e.area
                self.damages.append((t, a.x, a.y, a.width, a.height))
            elif e.type == X.CreateNotify:
                try:  # hear the window's own map, whoever its parent becomes
                    e.window.change_attributes(event_mask=X.StructureNotifyMask)
                except Exception:
                    pass
            elif e.type == X.MapNotify and e.window is not None:
                self.maps.append((t, e.window.id, self.title(e.window)))
        # python-xlib reads replies and events together; both arrive on the one socket.

    def shows_anything(self):
        """Whether any pixel of three rows across the screen (a quarter, a half and three
        quarters down) is not black: a window drawn, not only mapped."""
        geometry = self.root.get_geometry()
        for y in (geometry.height // 4, geometry.height // 2, geometry.height * 3 // 4):
            row = self.root.get_image(0, y, geometry.width, 1, X.ZPixmap, 0x00FFFFFF).data
            if any(row):
                return True
        return False

    def title(self, window):
        try:
            prop = window.get_full_property(self.d.intern_atom("_NET_WM_NAME"), 0)
            if prop:
                return prop.value.decode("utf-8", "replace") if isinstance(prop.value, bytes) else str(prop.value)
            return window.get_wm_name() or ""
        except Exception:
            return ""

    def key(self, name):
        """Presses and releases a key; returns the times before sending and when the server
        had the press."""
        code = self.d.keysym_to_keycode(ord(name))
        sent = now()
        xtest.fake_input(self.d, X.KeyPress, code)
        self.d.sync()
        confirmed = now()
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.flush()
        return sent, confirmed

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def click(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()


def wait_events(screen, ino, until, stop=None, step=0.05):
    """Handles X events and file writes as they come until the monotonic time `until` or
    until stop() is true."""
    fds = [screen] + ([ino.fd] if ino else [])
    while True:
        t = now()
        screen.pump(t)
        if stop and stop():
            return True
        if t >= until:
            return False
        ready, _, _ = select.select(fds, [], [], min(step, until - t))
        t = now()
        if ino and ino.fd in ready:
            ino.read(t)
        screen.pump(t)


# ---- /proc -------------------------------------------------------------------------

def smaps_rollup(pid):
    fields = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":") and parts[1].isdigit():
                fields[parts[0][:-1]] = int(parts[1])
    return fields["Rss"] / 1024, fields["Pss"] / 1024


def xshm_mib(pid):
    """Resident size of the X shared-memory back buffers (the mappings named memfd:xorg)."""
    kib, inside = 0, False
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            parts = line.split()
            if "-" in parts[0] and not parts[0].endswith(":"):  # a mapping's first line
                inside = len(parts) >= 6 and parts[5].startswith("/memfd:xorg")
            elif inside and parts[0] == "Rss:":
                kib += int(parts[1])
    return kib / 1024


def threads(pid):
    """Per thread: name, CPU nanoseconds (schedstat), context switches."""
    out = {}
    base = "/proc/%d/task" % pid
    for tid in os.listdir(base):
        try:
            with open(os.path.join(base, tid, "comm")) as f:
                comm = f.read().strip()
            with open(os.path.join(base, tid, "schedstat")) as f:
                ns = int(f.read().split()[0])
            switches = 0
            with open(os.path.join(base, tid, "status")) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            out[tid] = (comm, ns, switches)
        except OSError:
            pass  # the thread ended
    return out


def stat_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, fields 14 and 15


def idle_cost(screen, ino, pid, seconds):
    """CPU share of one core and wake-ups per second over `seconds`; and per thread."""
    tick = os.sysconf("SC_CLK_TCK")
    t0, ticks0, th0 = now(), stat_ticks(pid), threads(pid)
    wait_events(screen, ino, t0 + seconds, step=0.5)
    t1, ticks1, th1 = now(), stat_ticks(pid), threads(pid)
    span = t1 - t0
    per_thread = {}
    for tid, (comm, ns, sw) in th1.items():
        _, ns0, sw0 = th0.get(tid, (comm, 0, 0))
        c = per_thread.setdefault(comm, [0.0, 0.0])
        c[0] += (ns - ns0) / 1e9 / span * 100
        c[1] += (sw - sw0) / span
    cpu_stat = (ticks1 - ticks0) / tick / span * 100
    cpu = sum(v[0] for v in per_thread.values())
    wakeups = sum(v[1] for v in per_thread.values())
    return cpu, cpu_stat, wakeups, per_thread


# ---- sound ---------------------------------------------------------------------------

def read_frames(path, start, count):
    with open(path, "rb") as f:
        f.seek(start * SAMPLE.itemsize * OUT_CHANNELS)
        data = np.fromfile(f, dtype=SAMPLE, count=count * OUT_CHANNELS)
    return data[: len(data) // OUT_CHANNELS * OUT_CHANNELS].reshape(-1, OUT_CHANNELS)


def handed_time(writes, frame):
    """When the file was first seen holding output frame `frame` (see the top of this file),
    and how much it had grown since the watch's previous look; None if not written yet."""
    offset = frame * SAMPLE.itemsize * OUT_CHANNELS
    prev = 0
    for t, size in writes:
        if size > offset:
            return t, size - prev
        prev = size
    return None, None


def midi_first_note_s(path):
    """Seconds from the start of a standard MIDI file to its first note-on (tempo changes
    before it included)."""
    data = open(path, "rb").read()
    division = struct.unpack(">H", data[12:14])[0]
    pos, events = 14, []  # (tick, kind, value)
    while pos + 8 <= len(data):
        kind, size = data[pos:pos + 4], struct.unpack(">I", data[pos + 4:pos + 8])[0]
        track, pos = data[pos + 8:pos + 8 + size], pos + 8 + size
        if kind != b"MTrk":
            continue
        i, tick, status = 0, 0, 0
        while i < len(track):
            delta = 0
            while True:
                b = track[i]; i += 1
                delta = (delta << 7) | (b & 0x7F)
                if b < 0x80:
                    break
            tick += delta
            if track[i] >= 0x80:
                status = track[i]; i += 1
            if status == 0xFF:
                meta = track[i]; i += 1
                n = 0
                while True:
                    b = track[i]; i += 1
                    n = (n << 7) | (b & 0x7F)
                    if b < 0x80:
                        break
                if meta == 0x51:
                    events.append((tick, 0, int.from_bytes(track[i:i + 3], "big")))
                i += n
            elif status in (0xF0, 0xF7):
                n = 0
                while True:
                    b = track[i]; i += 1
                    n = (n << 7) | (b & 0x7F)
                    if b < 0x80:
                        break
                i += n
            else:
                size2 = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
                if status & 0xF0 == 0x90 and track[i + 1] > 0:
                    events.append((tick, 1, 0))
                i += size2
    tempo, last, seconds = 500000, 0, 0.0
    for tick, kind, value in sorted(events):
        seconds += (tick - last) * tempo / 1e6 / division
        last = tick
        if kind == 1:
            return seconds
        tempo = value
    return 0.0


# ---- one run ---------------------------------------------------------------------

class Bench(Tikko):
    """The e2e harness's program, with the media log on (it names the period) and any extra
    environment given on the command line, which wins over the harness's own."""
    extra_env = {}
    preload = None  # unbuffered_out.c, built: the sound file written a period at a time
    title = "   Tikko"

    def start(self):
        import subprocess
        env = dict(os.environ)
        env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.runtime,
                   HOME=os.path.join(self.workdir, "home"),
                   SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.out_path,
                   SDL_DISKAUDIOFILEIN=self.in_path, QT_LOGGING_RULES="tikko.media.debug=true",
                   LD_PRELOAD=self.preload)
        env.update(self.extra_env)
        os.makedirs(env["HOME"], exist_ok=True)
        self.log = open(self.log_path, "w")
        self.proc = subprocess.Popen([self.exe], cwd=self.progdir, env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def one_run(args, screen, exe, full, keys_done, floor=False):
    import tempfile
    workdir = tempfile.mkdtemp(prefix="tikko-bench-")
    tikko = Bench(exe, args.assets, workdir)
    if floor:
        tikko.title = "Tikko floor"
    tikko.extra_env = dict(kv.split("=", 1) for kv in args.env)
    tikko.preload = args.unbuffered
    open(tikko.out_path, "wb").close()
    ino = Inotify(tikko.out_path) if full else None  # SDL's "wb" truncates this same file
    screen.maps.clear()
    screen.damages.clear()
    r = {}
    screen.move(*NEUTRAL)  # away from the music strip, where a resting pointer loads the synth
    try:
        launched = now()
        tikko.start()
        pid = tikko.proc.pid

        # The first frame anything is drawn in: the screen is black until then.
        first_frame = []

        def board_mapped_and_drawn():
            if not first_frame and screen.shows_anything():
                first_frame.append(now())
            return bool(first_frame) and any(title == tikko.title for _, _, title in screen.maps)
        if not wait_events(screen, ino, launched + 30, board_mapped_and_drawn, step=0.002):
            raise SystemExit("the board never mapped, or nothing was drawn")
        mapped = next(t for t, _, title in screen.maps if title == tikko.title)
        r["launch_mapped_ms"] = (mapped - launched) * 1000
        r["launch_first_frame_ms"] = (first_frame[0] - launched) * 1000
        r["mapped_to_first_frame_ms"] = (first_frame[0] - mapped) * 1000

        def quiet():
            last = screen.damages[-1][0] if screen.damages else mapped
            return now() - max(last, mapped) >= QUIET_DRAWN
        wait_events(screen, ino, launched + 10, quiet)
        drawn = max([mapped] + [t for t, *_ in screen.damages])
        r["launch_drawn_ms"] = (drawn - launched) * 1000
        if os.environ.get("BENCH_DAMAGES"):
            print("maps", [(round((t - launched) * 1000, 1), title) for t, _, title in screen.maps])
            print("damages", [(round((x[0] - launched) * 1000, 1),) + tuple(x[1:]) for x in screen.damages])
        if floor and full:
            wait_events(screen, ino, launched + 5)
            r["rss_off_mib"], r["pss_off_mib"] = smaps_rollup(pid)
            r["xshm_off_mib"] = xshm_mib(pid)
            cpu, cpu_stat, wake, per = idle_cost(screen, ino, pid, args.idle)
            r["cpu_off_pct"], r["cpu_off_stat_pct"], r["wakeups_off_s"] = cpu, cpu_stat, wake
            r["threads_off"] = per
        if args.visits and not floor:
            r.update(visit_windows(workdir, pid))
        if not full or floor:
            return r

        # The board in front, and where its client area starts.
        window = desktop.Desktop(workdir, workdir, "bench").window(L.BOARD)
        image = desktop.Desktop(workdir, workdir, "bench").screenshot()
        top = client_top(window, image, L.BOARD_BACK)
        if top is None:
            raise SystemExit("the board is not in front after start-up")
        # The board's design at the screen's zoom (the program's own unless --env TIKKO_ZOOM=...).
        h, w, _ = image.shape
        zoom = float(tikko.extra_env.get("TIKKO_ZOOM", min(w / 640, h / 480)))
        board = ZoomPlace(window.x, top, window.width, window.y + window.height - top, zoom)
        bare = image[board.point(0, L.BOARD_DESIGN[1] + 75)[1]:, :, :]  # the teddy reaches 75 twips below
        if not np.all(bare == np.array(desktop.bgr(L.BOARD_BACK))):
            raise SystemExit("the board is not in front after start-up")

        wait_events(screen, ino, launched + 5)
        r["rss_off_mib"], r["pss_off_mib"] = smaps_rollup(pid)
        r["xshm_off_mib"] = xshm_mib(pid)
        cpu, cpu_stat, wake, per = idle_cost(screen, ino, pid, args.idle)
        r["cpu_off_pct"], r["cpu_off_stat_pct"], r["wakeups_off_s"] = cpu, cpu_stat, wake
        r["threads_off"] = per

        # Keys.
        log = tikko.log_text()
        period = 256
        for line in log.splitlines():
            if "frames a period" in line:
                period = int(line.split(",")[1].split()[0])
        r["period_frames"] = period
        label = board.point(*L.LABEL1) + (10000, board.edge(L.LABEL1_HEIGHT))

        def on_label(d):
            _, x, y, w, h = d
            return x < label[0] + label[2] and x + w > label[0] and y < label[1] + label[3] and y + h > label[1]
        sound_ms, screen_ms, chunks = [], [], []
        for i in range(args.keys):
            key = KEYS[(keys_done + i) % len(KEYS)]
            wait_events(screen, ino, now() + 0.3)  # let the previous sound's end settle
            frames_before = ino.writes[-1][1] // (SAMPLE.itemsize * OUT_CHANNELS) if ino.writes else 0
            damages_before = len(screen.damages)
            sent, confirmed = screen.key(key)
            drawn_at = [None]

            def label_drawn():
                for d in screen.damages[damages_before:]:
                    if d[0] >= sent and on_label(d):
                        drawn_at[0] = d[0]
                        return True
                return False
            # The sound starts within a few periods; wait long enough for it to be written,
            # then let the whole sound play out before the next key.
            wait_events(screen, ino, confirmed + 0.25, label_drawn)
            wait_events(screen, ino, confirmed + 1.2)
            if drawn_at[0] is not None:
                screen_ms.append((drawn_at[0] - confirmed) * 1000)
                if i == 0:
                    r["key_screen_first_ms"] = screen_ms[-1]
            out = read_frames(tikko.out_path, frames_before, 48000 * 2)
            loud = np.flatnonzero(np.abs(out).max(axis=1) > SILENT)
            if len(loud):
                t, chunk = handed_time(ino.writes, frames_before + int(loud[0]))
                if t is not None:
                    sound_ms.append((t - confirmed) * 1000)
                    chunks.append(chunk)
                    if i == 0:  # after the idle window: the output had been resting
                        r["key_sound_rested_ms"] = sound_ms[-1]
        r["key_sound_all"], r["key_screen_all"] = sound_ms, screen_ms
        r["chunk_bytes"] = sorted(set(chunks))
        r["key_sound_ms"] = median(sound_ms)
        r["key_screen_ms"] = median(screen_ms)

        def centre(rect):
            return board.centre(*rect)
        tunes = [centre(L.LABEL7), centre(LABEL8), centre(LABEL9)]
        stop_music = centre(L.STOPMUSIC)
        lead_in = [midi_first_note_s(tikko.asset("music%d.mid" % n)) for n in (1, 2, 3)]

        def output_end():
            return ino.writes[-1][1] // (SAMPLE.itemsize * OUT_CHANNELS) if ino.writes else 0

        def tune_onset_ms(n):
            """Clicks tune n (0-2) and returns the click to its first note handed over, ms.
            The pointer rests on the button for HOVER seconds first, as a person's does."""
            screen.move(*tunes[n])
            wait_events(screen, ino, now() + HOVER)
            frames_before = output_end()
            screen.click(*tunes[n])
            clicked = now()
            wait_events(screen, ino, clicked + 0.6)
            out = read_frames(tikko.out_path, frames_before, 48000)
            loud = np.flatnonzero(np.abs(out).max(axis=1) > SILENT)
            if not len(loud):
                return None
            t, _ = handed_time(ino.writes, frames_before + int(loud[0]))
            return None if t is None else (t - clicked - lead_in[n]) * 1000

        # The first tune: FluidSynth and the SoundFont may load now.
        r["tune_first_ms"] = tune_onset_ms(0)
        wait_events(screen, ino, now() + 4.4)
        out = read_frames(tikko.out_path, max(0, ino.writes[-1][1] // 8 - 48000), 48000)
        r["music_heard"] = bool(np.abs(out).max() > 1e-3) if len(out) else False
        r["rss_music_mib"], r["pss_music_mib"] = smaps_rollup(pid)
        cpu, cpu_stat, wake, per = idle_cost(screen, ino, pid, args.idle)
        r["cpu_music_pct"], r["cpu_music_stat_pct"], r["wakeups_music_s"] = cpu, cpu_stat, wake
        r["threads_music"] = per

        # Later tunes, each after "Stop Music": the stopped one is closed by the click.
        later = []
        for n in (1, 2, 0):
            screen.click(*stop_music)
            wait_events(screen, ino, now() + 0.8)
            later.append(tune_onset_ms(n))
        r["tune_later_all"] = [x for x in later if x is not None]

        # A key shortly after a click that changes the tune.
        after = {}
        for j, delay in enumerate((0.02, 0.06, 0.1)):
            key = KEYS[(keys_done + j) % len(KEYS)]
            sound, sound_rate = hearing.read_wav(tikko.asset(key + ".WAV"))
            frames_before = output_end()
            screen.click(*tunes[(j + 1) % 3])
            wait_events(screen, ino, now() + delay)
            sent, confirmed = screen.key(key)
            wait_events(screen, ino, confirmed + 1.5)
            out = read_frames(tikko.out_path, frames_before, 48000 * 2)
            # The letter over the music: the best whole-sound match (the music lowers the
            # likeness of the letter's quiet parts, so no part-by-part check).
            template = hearing.to_rate(sound, sound_rate, 48000, hearing.LISTEN_BELOW)
            whole = hearing.correlation(hearing.low_pass(hearing.mono(out), 48000), template)
            at = int(np.argmax(whole)) if len(whole) else 0
            if len(whole) and whole[at] > 0.6:
                t, _ = handed_time(ino.writes, frames_before + at)
                if t is not None:
                    after[int(delay * 1000)] = (t - confirmed) * 1000
        r["key_after_tune"] = after

        # After "Stop Music" the program rests again: nothing may wake it 5 s on.
        screen.click(*stop_music)
        wait_events(screen, ino, now() + 5)
        cpu, cpu_stat, wake, per = idle_cost(screen, ino, pid, args.idle)
        r["cpu_stopped_pct"], r["wakeups_stopped_s"] = cpu, wake
        r["threads_stopped"] = per
        causes_first(r)
        return r
    finally:
        tikko.stop()
        if ino:
            ino.close()
        import shutil
        if not args.keep:
            shutil.rmtree(workdir, ignore_errors=True)


def visit_windows(workdir, pid):
    """Shows each window as a person reaches it: the instructions from the Help menu and back,
    Colors and Shapes, the ChalkBoard, Colors and Shapes again and the board; then the
    program's memory, once it has settled, and that of the X server's back buffers."""
    d = desktop.Desktop(workdir, workdir, "bench")
    image = d.screenshot()
    board = zoom_place(BenchSession(d), L.BOARD, L.BOARD_BACK, image)
    items = MenuBar(d, d.window(L.BOARD), board.y0).open(-1, None, 2)  # "Help", the last menu
    d.click(items[0].x, items[0].y)
    window = d.window(L.READ_ME)
    read_me = ZoomPlace(window.x, window.y, window.width, window.height, board.zoom)
    time.sleep(1)
    d.click(*read_me.centre(*L.READ_ME_DONE))
    desktop.wait_for(lambda: not d.is_shown(L.READ_ME), 30, "the instructions to close")
    d.click(*board.centre(*L.COLORSHAPES))
    desktop.wait_for(lambda: d.is_shown(L.COLORS_SHAPES), 30, "Colors and Shapes")
    time.sleep(1)
    cs = zoom_place(BenchSession(d), L.COLORS_SHAPES, L.CS_BACK, d.screenshot())
    d.click(*cs.centre(*L.CS_GOTO_CHALKBOARD))
    desktop.wait_for(lambda: d.is_shown(L.CHALKBOARD), 30, "the ChalkBoard")
    time.sleep(1)
    cb = zoom_place(BenchSession(d), L.CHALKBOARD, L.CB_BACK, d.screenshot())
    d.click(*cb.centre(7425, L.CB_FRAME_TOP + 450, 1995, 1095))  # "GoTo Colors and Shapes"
    desktop.wait_for(lambda: d.is_shown(L.COLORS_SHAPES), 30, "Colors and Shapes again")
    time.sleep(1)
    d.click(*cs.centre(*L.CS_GOTO_TIKKO))
    desktop.wait_for(lambda: d.is_shown(L.BOARD), 30, "the board again")
    time.sleep(3)
    rss, pss = smaps_rollup(pid)
    return {"rss_visited_mib": rss, "pss_visited_mib": pss, "xshm_visited_mib": xshm_mib(pid)}


class BenchSession:
    """What zoom_place asks of a scenario's session."""

    def __init__(self, d):
        self.desktop = d
def causes_first(r):
    """Ends the benchmark when a latency came out negative: a sound or a picture taken as
    before the key or click that caused it means the way times are taken is broken."""
    samples = [("key to sound", x) for x in r.get("key_sound_all", [])]
    samples += [("key to screen", x) for x in r.get("key_screen_all", [])]
    samples += [("tune click to its first note", x)
                for x in [r.get("tune_first_ms")] + r.get("tune_later_all", []) if x is not None]
    samples += [("key %d ms after a tune click" % k, x) for k, x in r.get("key_after_tune", {}).items()]
    before = ["%s %.2f ms" % (what, x) for what, x in samples if x < 0]
    if before:
        raise SystemExit("a sample precedes its cause: " + ", ".join(before))


def summary(runs, name):
    """Median, p90, min and max of one figure over the runs that have it."""
    xs = [r[name] for r in runs if r.get(name) is not None and r[name] == r[name]]
    return spread(xs)


def spread(xs):
    if not xs:
        return (float("nan"),) * 4
    return median(xs), float(np.percentile(xs, 90)), min(xs), max(xs)


def cell(fig):
    m, p90, lo, hi = fig
    if m != m:
        return "-"
    return "%.2f (p90 %.2f; %.2f-%.2f)" % (m, p90, lo, hi)


ROWS = [
    # label, per-run key or a function of the runs giving all samples, target
    ("launch to window mapped (ms)", "launch_mapped_ms", ""),
    ("launch to window fully drawn (ms)", "launch_drawn_ms", "<= 1.2 x floor"),
    ("launch to the first frame drawn, the screen black before (ms)", "launch_first_frame_ms", ""),
    ("board mapped to the first frame drawn (ms)", "mapped_to_first_frame_ms", "<= 300"),
    ("RSS after visiting the four windows (MiB)", "rss_visited_mib", "<= 80 at 3840x2160"),
    ("of it X shared-memory back buffers (MiB)", "xshm_visited_mib", ""),
    ("RSS, music off (MiB)", "rss_off_mib", "<= 40"),
    ("PSS, music off (MiB)", "pss_off_mib", ""),
    ("of it X shared-memory back buffers, memfd:xorg (MiB)", "xshm_off_mib", ""),
    ("RSS, tune playing (MiB)", "rss_music_mib", "<= 50"),
    ("PSS, tune playing (MiB)", "pss_music_mib", ""),
    ("idle CPU, music off (% of a core, schedstat)", "cpu_off_pct", "< 0.2"),
    ("idle CPU, music off (% of a core, utime+stime)", "cpu_off_stat_pct", ""),
    ("wake-ups/s, music off", "wakeups_off_s", "0"),
    ("CPU, tune playing (% of a core, schedstat)", "cpu_music_pct", ""),
    ("wake-ups/s, tune playing", "wakeups_music_s", ""),
    ("wake-ups/s, 5 s after \"Stop Music\"", "wakeups_stopped_s", "0"),
    ("key to sound, first press after the output rested (ms)", "key_sound_rested_ms", "<= 5.3"),
    ("key to letter on the screen, the first press of the run (ms)", "key_screen_first_ms", "< 8"),
    ("key to sound handed to the driver (ms)", lambda rs: [x for r in rs for x in r.get("key_sound_all", [])],
     "p90 <= 5.3"),
    ("key to letter on the screen (ms)", lambda rs: [x for r in rs for x in r.get("key_screen_all", [])], "< 8"),
    ("first tune click to its first note (ms)", "tune_first_ms", "< 30"),
    ("later tune clicks to the first note (ms)", lambda rs: [x for r in rs for x in r.get("tune_later_all", [])],
     "< 30"),
    ("key 20 ms after a tune click, to its sound (ms)", lambda rs: [r["key_after_tune"][20] for r in rs
                                                                     if 20 in r.get("key_after_tune", {})],
     "key + 5.3"),
    ("key 60 ms after a tune click, to its sound (ms)", lambda rs: [r["key_after_tune"][60] for r in rs
                                                                     if 60 in r.get("key_after_tune", {})],
     "key + 5.3"),
    ("key 100 ms after a tune click, to its sound (ms)", lambda rs: [r["key_after_tune"][100] for r in rs
                                                                      if 100 in r.get("key_after_tune", {})],
     "key + 5.3"),
]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tikko", required=True)
    p.add_argument("--floor", help="the floor program (bench/whole/floor.cpp); none: no floor")
    p.add_argument("--base", help="another build of the program, measured in the same rounds")
    p.add_argument("--assets", required=True)
    p.add_argument("--rounds", "--runs", type=int, default=7, dest="rounds")
    p.add_argument("--keys", type=int, default=8, help="key presses per run")
    p.add_argument("--idle", type=float, default=10.0, help="seconds of each CPU window")
    p.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                   help="extra environment for the program (to try a change)")
    p.add_argument("--startup-only", action="store_true",
                   help="only the start-up of each program each round (quick, for many rounds)")
    p.add_argument("--unbuffered", help="unbuffered_out.c built as a module (default: beside --floor)")
    p.add_argument("--keep", action="store_true", help="keep each run's folder")
    p.add_argument("--visits", action="store_true",
                   help="after the start-up, visit the four windows and take the memory then")
    p.add_argument("--verbose", action="store_true", help="print each run and each thread")
    args = p.parse_args()
    args.assets = os.path.abspath(args.assets)
    if not args.unbuffered and args.floor:
        args.unbuffered = os.path.join(os.path.dirname(os.path.abspath(args.floor)), "tikko_unbuffered_out.so")
    if not args.unbuffered or not os.path.exists(args.unbuffered):
        raise SystemExit("no tikko_unbuffered_out.so (--unbuffered): without it sound times cannot be taken")
    args.unbuffered = os.path.abspath(args.unbuffered)
    os.environ.pop("QT_QPA_PLATFORM", None)

    programs = [("program", os.path.abspath(args.tikko), False)]
    if args.base:
        programs.append(("base", os.path.abspath(args.base), False))
    if args.floor:
        programs.insert(0, ("floor", os.path.abspath(args.floor), True))

    import shutil
    import tempfile
    private = tempfile.mkdtemp(prefix="tikko-bench-desktop-")  # the window manager's home and log
    desk = desktop.Desktop(private, private, "bench")
    desk.start_window_manager()
    screen = Screen()
    runs = {name: [] for name, _, _ in programs}
    try:
        for name, exe, floor in programs:  # warm-up: caches, fonts, page cache
            one_run(args, screen, exe, full=False, keys_done=0, floor=floor)
        for i in range(args.rounds):
            # Each round in another order, so that no program always follows the same one.
            order = programs[i % len(programs):] + programs[:i % len(programs)]
            for name, exe, floor in order:
                r = one_run(args, screen, exe, full=not args.startup_only, keys_done=i * args.keys, floor=floor)
                runs[name].append(r)
                if args.verbose:
                    print("round %d %s:" % (i + 1, name),
                          {k: (round(v, 2) if isinstance(v, float) else v)
                           for k, v in r.items() if not k.startswith(("threads", "key_", "tune_later"))})
                    for phase in ("threads_off", "threads_music", "threads_stopped"):
                        if phase in r:
                            print("   ", phase, {k: (round(c, 3), round(w, 1)) for k, (c, w) in r[phase].items()})
                    for k in ("key_sound_all", "key_screen_all", "tune_later_all"):
                        if k in r:
                            print("   ", k, [round(x, 2) for x in r[k]])
                    if "key_after_tune" in r:
                        print("    key_after_tune", {k: round(v, 2) for k, v in r["key_after_tune"].items()})
                sys.stdout.flush()
    finally:
        desk.stop()
        shutil.rmtree(private, ignore_errors=True)

    main_runs = runs["program"]
    if args.startup_only:
        print()
        print("%d rounds of start-ups, alternating %s; CPUs %s. Each cell: median (p90; min-max)."
              % (args.rounds, ", ".join(n for n, _, _ in programs), sorted(os.sched_getaffinity(0))))
        for key in ("launch_mapped_ms", "launch_drawn_ms", "launch_first_frame_ms", "mapped_to_first_frame_ms",
                    "rss_visited_mib", "xshm_visited_mib"):
            print(key, "  ".join("%s %s" % (n, cell(summary(runs[n], key))) for n in runs))
        return
    print()
    print("%d rounds after a warm-up, alternating %s; period %s frames; disk chunks %s bytes; music heard %s;"
          " CPUs %s" % (args.rounds, ", ".join(n for n, _, _ in programs),
                        sorted({r["period_frames"] for r in main_runs}),
                        sorted({c for r in main_runs for c in r["chunk_bytes"]}),
                        all(r["music_heard"] for r in main_runs), sorted(os.sched_getaffinity(0))))
    print("Each cell: median (p90; min-max).")
    print()
    names = [n for n, _, _ in programs if n != "floor"]
    header = names + (["floor", "program / floor"] if "floor" in runs else [])
    print("| measure | " + " | ".join(header) + " | target |")
    print("|---" * (len(header) + 2) + "|")
    for label, key, target in ROWS:
        cells = []
        for n in names:
            cells.append(cell(spread(key(runs[n])) if callable(key) else summary(runs[n], key)))
        if "floor" in runs:
            fl = summary(runs["floor"], key) if not callable(key) else spread(key(runs["floor"]))
            cells.append(cell(fl))
            mine = summary(main_runs, key) if not callable(key) else spread(key(main_runs))
            cells.append("%.2f" % (mine[0] / fl[0]) if fl[0] == fl[0] and fl[0] else "-")
        print("| %s | %s | %s |" % (label, " | ".join(cells), target))


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *a: sys.exit(1))
    main()
