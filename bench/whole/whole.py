"""Measures the whole program as a person starts and uses it: the real binary, a new process
in a fresh program directory seeded from assets/, on an X server (run under xvfb-run), with
openbox as the window manager and SDL's disk driver as the sound card.

    xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 bench/whole/whole.py \
        --tikko build/tikko --assets assets [--runs 5] [--keys 8]

(bench/whole/run.sh --screen 1920x1080 picks the X server's screen size; the program shows
its windows at that screen's zoom.)

With BENCH_DAMAGES=1 in the environment it prints, for each start, when each window mapped
and every area the X server reported drawn (ms after launch), to see what the start-up waits on.

Each run (after one warm-up run that only starts the program) measures:
  - launch (just before fork) to the board window mapped (MapNotify) and to the board fully
    drawn (the last damage the X server reports before the screen stays unchanged);
  - RSS and PSS (/proc/PID/smaps_rollup) five seconds after launch, music off, and five
    seconds after a click on "Start Music 1";
  - CPU share and wake-ups per second over ten idle seconds, music off and with a tune;
  - key press (XTEST, timed when the server has confirmed it) to the first non-silent sample
    of the letter handed to the sound driver, and to the letter drawn on the screen.

How the sound's time is found. The disk driver renders one period per loop, writes it with
fwrite(), then sleeps SDL_DISKAUDIODELAY ms (default: one period, rounded down to whole ms).
Its file is fully buffered by stdio (4096 bytes, two periods of float stereo): the write()
that the kernel sees, and inotify reports, happens inside the fwrite() of the NEXT period,
when the buffer holding the two earlier ones is flushed. So a chunk of k periods that
appears at time t_w was handed over period by period at t_w - k*d, ..., t_w - d, where d is
the driver's loop time, measured from the spacing of the writes. The sample's period is found
from its byte offset in the chunk. The chunk sizes seen are printed, so a different buffering
shows at once.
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
from scenarios import ZoomPlace, client_top  # noqa: E402

# Keys whose sound file starts with sound at once (no lead-in), so that the first non-silent
# output sample is the start of the sound.
KEYS = "aeofhilmnrsuxy"
SILENT = 1e-5          # output samples at or below this are silence
QUIET_DRAWN = 1.0      # the board counts as drawn when nothing is drawn for this long
IN_MODIFY = 0x2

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


def handed_time(writes, frame, period_bytes):
    """When the period holding output frame `frame` was handed to the driver (see the top of
    this file); None if it has not been written yet. Also the size of its chunk."""
    offset = frame * SAMPLE.itemsize * OUT_CHANNELS
    prev = 0
    for i, (t, size) in enumerate(writes):
        if size > offset and size > prev:
            k = max(1, round((size - prev) / period_bytes))
            j = min(k - 1, (offset - prev) // period_bytes)
            # The loop time: from the writes around this one, as a median, so that the gap of
            # an output that rested before the press does not count as loop time.
            pairs = zip(writes[max(0, i - 20):i + 20], writes[max(1, i - 19):i + 21])
            loops = [(b[0] - a[0]) / max(1, round((b[1] - a[1]) / period_bytes)) for a, b in pairs if b[1] > a[1]]
            per_period = statistics.median(loops) if loops else 0.0
            return t - (k - j) * per_period, size - prev
        prev = size
    return None, None


# ---- one run ---------------------------------------------------------------------

class Bench(Tikko):
    """The e2e harness's program, with the media log on (it names the period) and any extra
    environment given on the command line, which wins over the harness's own."""
    extra_env = {}

    def start(self):
        import subprocess
        env = dict(os.environ)
        env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.runtime,
                   HOME=os.path.join(self.workdir, "home"),
                   SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.out_path,
                   SDL_DISKAUDIOFILEIN=self.in_path, QT_LOGGING_RULES="tikko.media.debug=true")
        env.update(self.extra_env)
        os.makedirs(env["HOME"], exist_ok=True)
        self.log = open(self.log_path, "w")
        self.proc = subprocess.Popen([self.exe], cwd=self.progdir, env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def one_run(args, screen, full, keys_done):
    import tempfile
    workdir = tempfile.mkdtemp(prefix="tikko-bench-")
    tikko = Bench(args.tikko, args.assets, workdir)
    tikko.extra_env = dict(kv.split("=", 1) for kv in args.env)
    open(tikko.out_path, "wb").close()
    ino = Inotify(tikko.out_path) if full else None  # SDL's "wb" truncates this same file
    screen.maps.clear()
    screen.damages.clear()
    r = {}
    try:
        launched = now()
        tikko.start()
        pid = tikko.proc.pid

        def board_mapped():
            return any(title == "   Tikko" for _, _, title in screen.maps)
        if not wait_events(screen, ino, launched + 30, board_mapped):
            raise SystemExit("the board never mapped")
        mapped = next(t for t, _, title in screen.maps if title == "   Tikko")
        r["launch_mapped_ms"] = (mapped - launched) * 1000

        def quiet():
            last = screen.damages[-1][0] if screen.damages else mapped
            return now() - max(last, mapped) >= QUIET_DRAWN
        wait_events(screen, ino, launched + 10, quiet)
        drawn = max([mapped] + [t for t, *_ in screen.damages])
        r["launch_drawn_ms"] = (drawn - launched) * 1000
        if os.environ.get("BENCH_DAMAGES"):
            print("maps", [(round((t - launched) * 1000, 1), title) for t, _, title in screen.maps])
            print("damages", [(round((x[0] - launched) * 1000, 1),) + tuple(x[1:]) for x in screen.damages])
        if not full:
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
        period_bytes = period * SAMPLE.itemsize * OUT_CHANNELS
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
            out = read_frames(tikko.out_path, frames_before, 48000 * 2)
            loud = np.flatnonzero(np.abs(out).max(axis=1) > SILENT)
            if len(loud):
                t, chunk = handed_time(ino.writes, frames_before + int(loud[0]), period_bytes)
                if t is not None:
                    sound_ms.append((t - confirmed) * 1000)
                    chunks.append(chunk)
                    if i == 0:  # after the idle window: the output had been resting
                        r["key_sound_rested_ms"] = sound_ms[-1]
        r["key_sound_all"], r["key_screen_all"] = sound_ms, screen_ms
        r["chunk_bytes"] = sorted(set(chunks))
        r["key_sound_ms"] = median(sound_ms)
        r["key_screen_ms"] = median(screen_ms)

        # A tune.
        screen.click(*board.centre(*L.LABEL7))
        clicked = now()
        wait_events(screen, ino, clicked + 5)
        out = read_frames(tikko.out_path, max(0, ino.writes[-1][1] // 8 - 48000), 48000)
        r["music_heard"] = bool(np.abs(out).max() > 1e-3) if len(out) else False
        r["rss_music_mib"], r["pss_music_mib"] = smaps_rollup(pid)
        cpu, cpu_stat, wake, per = idle_cost(screen, ino, pid, args.idle)
        r["cpu_music_pct"], r["cpu_music_stat_pct"], r["wakeups_music_s"] = cpu, cpu_stat, wake
        r["threads_music"] = per
        return r
    finally:
        tikko.stop()
        if ino:
            ino.close()
        import shutil
        if not args.keep:
            shutil.rmtree(workdir, ignore_errors=True)


def summary(runs, name):
    xs = [r[name] for r in runs if name in r and r[name] == r[name]]
    return (median(xs), min(xs), max(xs)) if xs else (float("nan"),) * 3


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tikko", required=True)
    p.add_argument("--assets", required=True)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--keys", type=int, default=8, help="key presses per run")
    p.add_argument("--idle", type=float, default=10.0, help="seconds of each CPU window")
    p.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                   help="extra environment for the program (to try a change)")
    p.add_argument("--keep", action="store_true", help="keep each run's folder")
    p.add_argument("--verbose", action="store_true", help="print each run and each thread")
    args = p.parse_args()
    args.tikko, args.assets = os.path.abspath(args.tikko), os.path.abspath(args.assets)
    os.environ.pop("QT_QPA_PLATFORM", None)

    desk = desktop.Desktop(os.environ.get("TMPDIR", "/tmp"), "/tmp", "bench")
    desk.start_window_manager()
    screen = Screen()
    runs = []
    try:
        one_run(args, screen, full=False, keys_done=0)  # warm-up: caches, fonts, page cache
        for i in range(args.runs):
            r = one_run(args, screen, full=True, keys_done=i * args.keys)
            runs.append(r)
            if args.verbose:
                print("run %d:" % (i + 1), {k: (round(v, 2) if isinstance(v, float) else v)
                                            for k, v in r.items() if not k.startswith(("threads", "key_"))})
                for phase in ("threads_off", "threads_music"):
                    print("   ", phase, {k: (round(c, 3), round(w, 1)) for k, (c, w) in r[phase].items()})
                print("    key->sound ms", [round(x, 2) for x in r["key_sound_all"]])
                print("    key->screen ms", [round(x, 2) for x in r["key_screen_all"]])
    finally:
        desk.stop()

    sound_all = [x for r in runs for x in r["key_sound_all"]]
    screen_all = [x for r in runs for x in r["key_screen_all"]]
    print()
    print("%d runs after a warm-up; %d key presses; period %s frames; disk chunks %s bytes; music heard %s"
          % (len(runs), len(sound_all), sorted({r["period_frames"] for r in runs}),
             sorted({c for r in runs for c in r["chunk_bytes"]}), all(r["music_heard"] for r in runs)))
    print()
    print("| measure | median | min | max | target |")
    print("|---|---|---|---|---|")
    rows = [
        ("launch to board mapped (ms)", "launch_mapped_ms", ""),
        ("launch to board fully drawn (ms)", "launch_drawn_ms", "< 120"),
        ("RSS, music off (MiB)", "rss_off_mib", "< 46"),
        ("PSS, music off (MiB)", "pss_off_mib", ""),
        ("of it X shared-memory back buffers, memfd:xorg (MiB)", "xshm_off_mib", ""),
        ("RSS, tune playing (MiB)", "rss_music_mib", ""),
        ("PSS, tune playing (MiB)", "pss_music_mib", ""),
        ("idle CPU, music off (% of a core, schedstat)", "cpu_off_pct", "< 0.2"),
        ("idle CPU, music off (% of a core, utime+stime)", "cpu_off_stat_pct", "< 0.2"),
        ("wake-ups/s, music off", "wakeups_off_s", "< 50"),
        ("CPU, tune playing (% of a core, schedstat)", "cpu_music_pct", ""),
        ("CPU, tune playing (% of a core, utime+stime)", "cpu_music_stat_pct", ""),
        ("wake-ups/s, tune playing", "wakeups_music_s", ""),
        ("key to sound, first press after the idle window (ms)", "key_sound_rested_ms", ""),
    ]
    for label, key, target in rows:
        m, lo, hi = summary(runs, key)
        print("| %s | %.2f | %.2f | %.2f | %s |" % (label, m, lo, hi, target))
    for label, xs, target in (("key to sound handed to the driver (ms)", sound_all, "< 6.8 (p90 < 11)"),
                              ("key to letter on the screen (ms)", screen_all, "< 8")):
        if xs:
            p90 = float(np.percentile(xs, 90))
            print("| %s | %.2f | %.2f | %.2f | %s; p90 %.2f |" % (label, median(xs), min(xs), max(xs), target, p90))
        else:
            print("| %s | - | - | - | %s |" % (label, target))


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *a: sys.exit(1))
    main()
