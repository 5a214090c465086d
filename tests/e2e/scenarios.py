"""The scenarios: what a child or a grown-up does with the program, and what they must see
and hear. One function each, registered in ALL under the name CTest runs it by."""

import os
import re
import subprocess
import sys
import time

import numpy as np

import captions
import hearing
import menus
import layout as L
from desktop import Failure, Place, bgr, check, crop, run, share_of, wait_for
from menus import MenuBar
from program import OUT_RATE

ALL = {}
# The X server's screens for the scenarios that need more than the one 1280x1024 screen.
# (-noreset: this Xvfb with two screens falls over when it resets after its last client.)
SCREENS = {"two-screens": "-screen 0 1280x1024x24 -screen 1 1024x768x24 -noreset",
           "big-start": "-screen 0 3840x2160x24"}
# The scenarios whose screen changes while the program runs (tikko_e2e.py starts Xorg's dummy
# driver for them).
ON_DUMMY_XORG = {"screen-change"}


def scenario(fn):
    ALL[fn.__name__.replace("_", "-")] = fn
    return fn


# ---- finding windows and their client areas --------------------------------------

def client_top(window, image, back_colour):
    """Where the window's client area starts on screen: the first row of its background
    colour below the window's menu bar, looked for near the right edge, where the windows
    have no controls; None while the window is not drawn. A window just mapped shows black
    until its first frame, and black is the background of Colors and Shapes and of the
    ChalkBoard: their colour in the window's very top row, where the menu bar lies, is that."""
    x = min(window.x + window.width, image.shape[1]) - 20
    column = image[max(window.y, 0):, x].astype(int)
    rows = np.flatnonzero(np.all(np.abs(column - np.array(bgr(back_colour))) <= 4, axis=1))
    if not len(rows) or rows[0] == 0:
        return None
    return max(window.y, 0) + int(rows[0])


def covers(place, image, back_colour, bare):
    """The window is in front: each of its bare areas (left, top, right, bottom in twips
    from the client's corner; None runs to the screen's edge) shows only its background."""
    h, w, _ = image.shape
    rgb = bgr(back_colour)
    for left, top, right, bottom in bare:
        x, y = place.point(left, top)
        x1 = w if right is None else place.point(right, 0)[0]
        y1 = h if bottom is None else place.point(0, bottom)[1]
        if share_of(image, (x, y, x1 - x, y1 - y), rgb) < 0.99:
            return False
    return True


# The parts of each window that hold no control, right of and below its design area.
BOARD_BARE = [(L.BOARD_DESIGN[0], 0, None, None), (0, L.BOARD_DESIGN[1], None, None)]
CS_BARE = [(9885, 0, None, None), (0, 6510, None, None)]
CB_BARE = [(4500, 0, None, L.CB_FRAME_TOP)]


def wait_front(session, title, back_colour, bare, what):
    """Waits for the window titled `title` in front, covering the screen; returns the Place
    of its client area and the screenshot that showed it."""
    d = session.desktop
    found = {}

    def in_front():
        session.tikko.ensure_alive()
        window = d.window(title)
        image = d.screenshot()
        found["last"] = image
        top = client_top(window, image, back_colour)
        if top is None or not covers(Place(window.x, top), image, back_colour, bare):
            return False
        found.update(place=Place(window.x, top), image=image, window=window)
        return True
    try:
        wait_for(in_front, 30, what, interval=0.2)
    except Exception:
        if "last" in found:
            d.save(found["last"], "failed")
        raise
    return found["place"], found["image"]


def wait_board(session, what="the board to cover the screen"):
    return wait_front(session, L.BOARD, L.BOARD_BACK, BOARD_BARE, what)


def board_menus(session, place):
    return MenuBar(session.desktop, session.desktop.window(L.BOARD), place.y0)


def start(session):
    """Starts the program and waits for the board in front; returns the board's Place."""
    session.tikko.start()
    return wait_board(session)[0]


# ---- hearing ---------------------------------------------------------------------

def load_sound(session, name):
    """A sound file as the bundled assets hold it (not the program directory's copy, which a
    test may change)."""
    return hearing.read_wav(os.path.join(session.assets, name))


def wait_heard(session, sound, since, what, timeout=30, may_end=False):
    """Waits until the sound (samples, rate) has been played after output frame `since`;
    returns the frame where it starts."""
    samples, rate = sound
    need = since + int(len(samples) * OUT_RATE / rate) + OUT_RATE // 10
    best = [0.0, 0.0]

    def heard():
        ended = not session.tikko.alive()  # before the output is read: then it is all there
        if not may_end:
            session.tikko.ensure_alive()
        out = session.tikko.output(since)
        if since + len(out) >= need:
            best[:] = hearing.find(out, OUT_RATE, samples, rate)
        elif may_end and ended:
            best[:] = heard_until_the_end(out, samples, rate)
        else:
            return False
        return best[0] >= hearing.HEARD
    try:
        wait_for(heard, timeout, what, interval=0.2)
    except Failure:
        raise Failure("%s not heard: best likeness %.2f at %.2f s after the action"
                      % (what, best[0], best[1]))
    return since + int(best[1] * OUT_RATE)


def heard_until_the_end(out, samples, rate):
    """(score, start) of a sound that a program which ended may have cut short: SDL's disk
    driver sleeps a period's length between periods, so under load it plays slower than the
    clock that ends the program, and the sound's end may never have been played. The sound's
    first half places it; then as much of it as the output holds after that is compared."""
    half = samples[: len(samples) // 2]
    score, start = hearing.find(out, OUT_RATE, half, rate)
    if score < hearing.HEARD:
        return score, start
    played = int((len(out) / OUT_RATE - start) * rate)
    return hearing.find(out, OUT_RATE, samples[: max(len(half), played)], rate)


def score_in(session, sound, since, end=None):
    samples, rate = sound
    return hearing.find(session.tikko.output(since, end), OUT_RATE, samples, rate)[0]


def output_after(session, since, seconds):
    """What was heard over `seconds` from output frame `since` on; a resting output, which
    writes no frames, is heard as silence."""
    return session.tikko.heard(since, seconds)


# ---- seeing ----------------------------------------------------------------------

def label1_rect(board):
    return board.rect(L.LABEL1[0], L.LABEL1[1], 4800, L.LABEL1_HEIGHT)


def wait_caption(session, board, text, what=None):
    """Waits until the large display reads `text`; returns the screenshot."""
    family, pixels = L.LABEL1_FONT
    seen = {}

    def reads(image):
        seen["it"] = captions.read(image, label1_rect(board), L.DISPLAY_TEXTS, family, pixels)
        return seen["it"][0] == text and seen["it"][1] > 0.7
    try:
        return session.desktop.wait_screen(reads, 30, what or 'the display to read "%s"' % text)
    except Failure:
        raise Failure('the display reads "%s" (likeness %.2f), not "%s"' % (seen["it"] + (text,)))


def shows_colour(image, rect, colour, share=0.9):
    return share_of(image, rect, bgr(colour)) >= share


def read_picture(path):
    """A picture file's pixels, as ImageMagick reads them."""
    size = run("identify", "-format", "%w %h", path + "[0]").split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"],
                         stdout=subprocess.PIPE, check=True).stdout
    return np.frombuffer(raw, dtype=np.uint8).reshape(h, w, 3)


# ---- scenarios ------------------------------------------------------------------

@scenario
def startup(session):
    d, tikko = session.desktop, session.tikko
    history = d.watch_windows()
    tikko.start()
    board, shot = wait_board(session)
    d.save(shot, "board")

    # The title window comes up first, maximised, without a border, and stays until the
    # board is on the screen in front of it; then it leaves the screen: unseen behind the
    # board, it keeps no window there.
    window = d.window(L.BOARD)
    wait_for(lambda: not d.is_shown(L.TITLE), 30, "the title window to leave the screen")
    events = history.read()
    maps = [(wid, place) for what, wid, place in events if what == "map"]
    check(len(maps) == 2 and maps[1][0] == window.wid,
          "the title window, then the board, came on the screen: %r" % events)
    title, place = maps[0]
    screen = d.screenshot().shape
    check(place == (0, 0, screen[1], screen[0]), "the title window filled the screen: %r" % (place,))
    order = [(what, wid) for what, wid, _ in events]
    check(("unmap", title) in order and order.index(("unmap", title)) > order.index(("map", window.wid)),
          "the title window left the screen after the board came: %r" % events)

    # Every tile shows its colour at its place.
    wrong = [name for name, (_, _, left, top, colour, _, _) in L.TILES.items()
             if not shows_colour(shot, board.rect(left, top, 120, 120, inset=2), colour, 0.95)]
    check(not wrong, "tiles in the wrong colour or place: %s" % " ".join(wrong))
    tikko.ensure_alive()

def key_response(ch):
    """The sound file and display text that typing ch gives."""
    shifted = "!@#$%^&*("
    if ch.isalpha():
        return ch.lower() + ".WAV", ch.upper() + " " + ch.lower()
    digit = str(shifted.index(ch) + 1) if ch in shifted else ch
    return "c%s.WAV" % digit, digit


@scenario
def tiles_and_keys(session):
    board = start(session)
    d = session.desktop
    # Tiles and keys in turn; each must sound its own file, after the one before.
    steps = [("tile", "B"), ("tile", "M"), ("tile", "C10"), ("tile", "C9"),
             ("key", "z"), ("key", "!"), ("key", "0"), ("key", "Q")]
    heard_at = []
    for kind, what in steps:
        since = session.tikko.output_frames()
        if kind == "tile":
            _, _, _, _, _, wav, text = L.TILES[what]
            d.click(*board.centre(*L.tile_rect(what)))
        else:
            wav, text = key_response(what)
            d.type(what)
        heard_at.append(wait_heard(session, load_sound(session, wav), since,
                                   "%s %s (%s)" % (kind, what, wav)))
        shot = wait_caption(session, board, text)
        if what == "M":
            d.save(shot, "tile-M")
    check(heard_at == sorted(heard_at), "the sounds came in the order given: %r" % heard_at)

    # A key that is no letter, digit or shifted digit sounds nothing and leaves the display.
    since = session.tikko.output_frames()
    d.type(")")
    quiet = output_after(session, since, 1.5)
    check(hearing.rms(quiet) < hearing.SILENT_RMS, "')' is silent, not rms %.5f" % hearing.rms(quiet))
    wait_caption(session, board, "Q q")


@scenario
def colors_and_shapes(session):
    board = start(session)
    d = session.desktop
    ding = load_sound(session, "ding.WAV")
    d.click(*board.centre(*L.COLORSHAPES))
    cs, shot = wait_front(session, L.COLORS_SHAPES, L.CS_BACK, CS_BARE,
                          "the Colors and Shapes window in front")
    display = cs.rect(*L.CS_DISPLAY, inset=4)
    check(shows_colour(shot, display, 0x0000FFFF), "the display starts as a yellow rectangle")

    # A colour: the rectangle takes it, with the ding.
    since = session.tikko.output_frames()
    place, red, _ = L.CS_COLOURS["Red"]
    d.click(*cs.centre(*place))
    wait_heard(session, ding, since, "the ding of Red")
    d.wait_screen(lambda image: shows_colour(image, display, red), 30, "a red rectangle")

    # A drawn shape in that colour: a circle as wide as the area, centred in it.
    since = session.tikko.output_frames()
    d.click(*cs.centre(*L.CS_SHAPES["Circle"]))
    wait_heard(session, ding, since, "the ding of Circle")
    left, top, width, height = L.CS_DISPLAY
    middle = cs.rect(left + width // 2 - 600, top + height // 2 - 600, 1200, 1200)
    band = cs.rect(left, top, width, (height - width) // 2 - 150)
    d.wait_screen(lambda image: shows_colour(image, middle, red, 0.99)
                  and shows_colour(image, band, L.CS_BACK, 0.99), 30, "a red circle")

    # A picture shape: the star picture of the current colour, at its own size.
    since = session.tikko.output_frames()
    d.click(*cs.centre(*L.CS_SHAPES["Star"]))
    wait_heard(session, ding, since, "the ding of Star")
    star = read_picture(session.tikko.asset("strred.bmp"))
    at = cs.point(*L.CS_PICTURE_AT)
    area = (at[0], at[1], star.shape[1], star.shape[0])

    def shows_star(image):
        return crop(image, area).shape == star.shape and np.mean(np.all(crop(image, area) == star, axis=2)) > 0.98
    shot = d.wait_screen(shows_star, 30, 'the picture "strred.bmp" in the display')
    d.save(shot, "red-star")

    # Back to the board, which is as it was.
    d.click(*cs.centre(*L.CS_GOTO_TIKKO))
    wait_board(session, "the board in front again")


def stroke_thickness(image, x, rows, colour):
    """How many pixels of the colour a vertical line crosses within rows (y0, y1), at the
    thickest of the columns x to x + 11 (the dots of a stroke leave gaps between them)."""
    columns = image[rows[0]:rows[1], x:x + 12].astype(int)
    return int(np.max(np.sum(np.all(np.abs(columns - bgr(colour)) <= 40, axis=2), axis=0)))


@scenario
def chalkboard(session):
    board = start(session)
    d = session.desktop
    d.click(*board.centre(*L.COLORSHAPES))
    cs, _ = wait_front(session, L.COLORS_SHAPES, L.CS_BACK, CS_BARE, "the Colors and Shapes window")
    d.click(*cs.centre(*L.CS_GOTO_CHALKBOARD))
    cb, _ = wait_front(session, L.CHALKBOARD, L.CB_BACK, CB_BARE, "the ChalkBoard in front")

    def stroke(y_twips):
        xs = range(cb.point(3000, 0)[0], cb.point(7000, 0)[0] + 1, 3)
        y = cb.point(0, y_twips)[1]
        d.drag([(x, y) for x in xs])
        return y

    # Red chalk, large: a stroke about 8 pixels thick. Then green, small: about 2.
    d.click(*cb.centre(*L.CB_RED))
    d.click(*cb.centre(*L.CB_LARGE))
    red_y = stroke(1200)
    d.click(*cb.centre(*L.CB_GREEN))
    d.click(*cb.centre(*L.CB_SMALL))
    green_y = stroke(2800)
    mid = cb.point(5000, 0)[0]

    def drawn(image):
        return (stroke_thickness(image, mid, (red_y - 20, red_y + 20), 0x000000FF) >= 7
                and stroke_thickness(image, mid, (green_y - 20, green_y + 20), 0x0000FF00) >= 2)
    shot = d.wait_screen(drawn, 30, "a red and a green stroke")
    d.save(shot, "strokes")
    red = stroke_thickness(shot, mid, (red_y - 20, red_y + 20), 0x000000FF)
    green = stroke_thickness(shot, mid, (green_y - 20, green_y + 20), 0x0000FF00)
    check(7 <= red <= 9, "the large chalk is 8 pixels across, not %d" % red)
    check(2 <= green <= 3, "the small chalk is 2 pixels across, not %d" % green)

    # "New" wipes the board.
    d.click(*cb.centre(*L.CB_NEW))
    d.wait_screen(lambda image: covers(cb, image, L.CB_BACK, [(0, 0, None, L.CB_FRAME_TOP - 60)]),
                  30, "a blank board after New")


@scenario
def music(session):
    board = start(session)
    d = session.desktop
    since = session.tikko.output_frames()
    before = output_after(session, max(0, since - OUT_RATE), 1.0)
    check(hearing.rms(before) < hearing.SILENT_RMS, "the board is quiet before the music")
    since = session.tikko.output_frames()
    d.click(*board.centre(*L.LABEL7))
    wait_caption(session, board, "Music")

    def playing():
        tail = session.tikko.output(max(since, session.tikko.output_frames() - OUT_RATE))
        return len(tail) >= OUT_RATE // 2 and hearing.rms(tail) > 1e-3
    wait_for(playing, 30, "the tune to be heard", interval=0.2)
    # It plays on: the next three seconds are music too.
    start_frame = session.tikko.output_frames()
    tune = output_after(session, start_frame, 3.0)
    check(hearing.rms(tune) > 1e-3, "the tune plays on (rms %.5f)" % hearing.rms(tune))

    d.click(*board.centre(*L.STOPMUSIC))
    wait_caption(session, board, "Stop")
    # The last notes ring out; then the music stays away.
    faint = hearing.rms(tune) / 100

    def rung_out():
        latest = session.tikko.output(max(0, session.tikko.output_frames() - OUT_RATE // 2))
        return len(latest) and hearing.rms(latest) < faint
    wait_for(rung_out, 30, "the music to stop", interval=0.2)
    quiet = output_after(session, session.tikko.output_frames(), 2.0)
    check(hearing.rms(quiet) < faint, "the music stays stopped, not rms %.5f" % hearing.rms(quiet))


def recorder_input():
    """What the microphone hears: a spoken-like syllable every half second, and the syllable
    at 22050 Hz to listen for."""
    rate = 22050
    t = np.arange(int(0.4 * rate)) / rate
    pitch = 200 + 120 * t / 0.4
    phase = 2 * np.pi * np.cumsum(pitch) / rate
    syllable = np.sin(np.pi * t / 0.4) ** 2 * sum(np.sin(k * phase) / k for k in range(1, 6)) * 0.3
    period = np.concatenate([syllable, np.zeros(int(0.1 * rate))])
    return np.tile(period, 240), syllable, rate


@scenario
def recorder(session):
    from program import IN_RATE
    talk, syllable, rate = recorder_input()
    session.tikko.set_input(hearing.to_rate(talk, rate, IN_RATE))
    board = start(session)
    d = session.desktop
    prompt = load_sound(session, "voice.wav")

    # The grown-up allows playing and recording; the child ticks the box that shows.
    board_menus(session, board).choose(1, len(L.BOARD_MENUS), 1, 3)
    check_box = board.rect(*L.CHECK1, inset=2)
    d.wait_screen(lambda image: not shows_colour(image, check_box, L.BOARD_BACK, 0.5), 30,
                  "the recorder's check box to show")
    d.click(*board.centre(*L.CHECK1))
    bar = board.rect(*L.RECORDER_BAR, inset=4)
    shot = d.wait_screen(lambda image: not shows_colour(image, bar, L.BOARD_BACK, 0.5), 30,
                         "the recorder's buttons to show")
    d.save(shot, "recorder")
    left, top, width, height = L.RECORDER_BAR
    play = board.centre(left, top, width // 2, height)
    record = board.centre(left + width // 2, top, width // 2, height)

    # Record: the display counts the seconds up to "Stop", each shown for a second.
    family, pixels = L.LABEL1_FONT
    captions.prepare(L.DISPLAY_TEXTS, family, pixels)
    d.click(*record)
    order = ["Talk", "1", "2", "3", "4", "5", "Stop"]
    seen = []
    read = []  # how far the microphone had read its input, sampled while the board counts

    def counted(image):
        frames = session.tikko.input_frames()
        if frames is not None:
            read.append(frames)
        text, likeness = captions.read(image, label1_rect(board), L.DISPLAY_TEXTS, family, pixels)
        if likeness > 0.7 and text in order and (not seen or seen[-1] != text):
            seen.append(text)
        return seen and seen[-1] == "Stop"
    d.wait_screen(counted, 60, 'the recording to count up to "Stop"')
    check(seen == [t for t in order if t in seen], "the display counted in order: %r" % seen)
    check(len(seen) >= 4, "the display showed the count: %r" % seen)

    # Play: the six seconds just recorded, not the recording there was before.
    since = session.tikko.output_frames()
    d.click(*play)
    wait_caption(session, board, "Message")
    at = wait_heard(session, (syllable, rate), since, "the recorded voice")
    played = output_after(session, at, 8.0)
    loud = hearing.mono(played) ** 2
    window = OUT_RATE // 10
    tenths = loud[: len(loud) // window * window].reshape(-1, window).mean(axis=1) ** 0.5
    voiced = np.flatnonzero(tenths > 1e-3)
    length = (voiced[-1] + 1) / 10 if len(voiced) else 0
    # Six seconds on the clock; under load the stand-in sound card's microphone reads less than
    # that in six seconds, and all of what it read must be played back.
    heard_by_microphone = (max(read) - min(read)) / IN_RATE if read else 6.0
    wanted = min(5.0, heard_by_microphone - 0.7)
    print("recorded and played %.1f s; the microphone read %.1f s" % (length, heard_by_microphone))
    check(length >= wanted, "about six seconds were recorded and played, not %.1f (the microphone read %.1f s)"
          % (length, heard_by_microphone))
    check(score_in(session, prompt, since) < hearing.HEARD, "the old recording is not played")


def open_letters(session, board):
    """Opens "Record the letters…" from the Reorder menu; returns the Place of its window."""
    bar = board_menus(session, board)
    bar.choose(1, len(L.BOARD_MENUS), 3, L.REORDER_RECORDING_ITEMS)
    window = session.desktop.window(L.LETTERS)
    return Place(window.x, window.y), window


def tile_lit(image, board, name):
    """The tile shows inverted, its letter in its colour on black."""
    return share_of(image, board.rect(*L.tile_rect(name), inset=4), (0, 0, 0)) > 0.5


def letter_take(session, letters, what):
    """Record, a second and a half of the microphone, Stop: returns the output frame from
    which the take is played back."""
    d, tikko = session.desktop, session.tikko
    d.click(*letters.centre(*L.LETTER_RECORD))
    # The microphone is read in real time; the output may be resting meanwhile, so the clock
    # is the wall's, not the output's frames.
    time.sleep(1.5)
    since = tikko.output_frames()
    d.click(*letters.centre(*L.LETTER_RECORD))
    return since


@scenario
def letters(session):
    from program import IN_RATE
    d, tikko = session.desktop, session.tikko
    talk, syllable, rate = recorder_input()
    shipped_a, shipped_b = load_sound(session, "a.WAV"), load_sound(session, "b.WAV")
    os.remove(tikko.in_path)  # no capture device at first
    board = start(session)
    board_menus(session, board).choose(1, len(L.BOARD_MENUS), 1, 3)  # "Allow Play and Record"
    letters, window = open_letters(session, board)

    # In front of the full-screen board, "A" lit; a click on the board does nothing.
    shot = d.wait_screen(lambda image: tile_lit(image, board, "A"), 30, "the tile A to be lit")
    d.save(shot, "letters")
    check(d.stacking().index(window.wid) > d.stacking().index(d.window(L.BOARD).wid),
          "the letters' window is above the board")
    since = tikko.output_frames()
    d.click(*board.centre(*L.tile_rect("Z")))
    quiet = output_after(session, since, 1.0)
    check(hearing.rms(quiet) < hearing.SILENT_RMS, "a click on the board behind the window is silent")
    check(d.is_shown(L.LETTERS), "the letters' window is still up")
    # Minimised, it would hold the board modal from nowhere: it must come back.
    run("xdotool", "windowminimize", window.wid)
    wait_for(lambda: d.is_shown(L.LETTERS) and tile_lit(d.screenshot(), board, "A"), 30,
             "the letters' window back after minimising")
    letters, window = (lambda w: (Place(w.x, w.y), w))(d.window(L.LETTERS))

    # With no capture device nothing is recorded and a.WAV stays.
    with open(tikko.asset("a.WAV"), "rb") as f:
        a_before = f.read()
    letter_take(session, letters, "nothing")
    d.click(*letters.centre(*L.LETTER_KEEP))  # greyed: does nothing
    time.sleep(0.5)
    with open(tikko.asset("a.WAV"), "rb") as f:
        check(f.read() == a_before, "a take with no capture device leaves a.WAV as it was")
    check(tile_lit(d.screenshot(), board, "A"), "still on A")

    # A microphone now: A and B recorded, heard back, kept; C skipped.
    tikko.set_input(hearing.to_rate(talk, rate, IN_RATE))
    for name in ("A", "B"):
        since = letter_take(session, letters, name)
        wait_heard(session, (syllable, rate), since, "the take of %s played back" % name)
        d.click(*letters.centre(*L.LETTER_KEEP))
        following = chr(ord(name) + 1)
        d.wait_screen(lambda image: tile_lit(image, board, following) and not tile_lit(image, board, name),
                      30, "the tile %s to be lit" % following)
    d.click(*letters.centre(*L.LETTER_SKIP))
    d.wait_screen(lambda image: tile_lit(image, board, "D"), 30, "the tile D to be lit after Skip")
    d.click(*letters.centre(*L.LETTER_FINISH))
    wait_for(lambda: not d.is_shown(L.LETTERS), 30, "the letters' window to close")
    check(os.path.exists(os.path.join(tikko.progdir, "program-voice", "a.WAV")), "the program's a.WAV kept aside")

    # The tiles speak the family's voice; the keys reach the board again.
    for name, shipped in (("A", shipped_a), ("B", shipped_b)):
        since = tikko.output_frames()
        d.click(*board.centre(*L.tile_rect(name)))
        wait_heard(session, (syllable, rate), since, "the family's %s on its tile" % name)
        output_after(session, since, 2.5)  # heard whole, so the next sound is heard alone
        check(score_in(session, shipped, since) < hearing.HEARD, "not the program's %s" % name)
    since = tikko.output_frames()
    d.type("b")
    wait_heard(session, (syllable, rate), since, "the family's B on its key")
    output_after(session, since, 2.5)

    # The program's voice back for A, in the window.
    letters, window = open_letters(session, board)
    d.wait_screen(lambda image: tile_lit(image, board, "A"), 30, "the tile A lit again")
    d.click(*letters.centre(*L.LETTER_PROGRAM_VOICE))
    wait_for(lambda: open(tikko.asset("a.WAV"), "rb").read() == a_before, 30, "a.WAV to be the program's again")
    d.click(*letters.centre(*L.LETTER_FINISH))
    wait_for(lambda: not d.is_shown(L.LETTERS), 30, "the letters' window to close")
    since = tikko.output_frames()
    d.click(*board.centre(*L.tile_rect("A")))
    wait_heard(session, shipped_a, since, "the program's A on its tile again")


@scenario
def menu_lock(session):
    board = start(session)
    bar = board_menus(session, board)
    names = [name for name, _ in L.BOARD_MENUS]
    count = len(names)
    check(all(e.enabled for e in bar.entries()), "every menu is usable at start")

    bar.choose(names.index("Menu"), count, 1, 2)  # "Off"
    locked = [name not in L.LOCKED_BY_MENU_OFF for name in names]
    wait_for(lambda: [e.enabled for e in bar.entries()] == locked, 30,
             "only Cursor and Menu usable after Menu > Off")
    check(bar.open(names.index("Volume"), count, 2) is None, "a locked menu does not open")
    session.desktop.save(session.desktop.screenshot(), "menus-locked")

    bar.choose(names.index("Menu"), count, 0, 2)  # "On"
    wait_for(lambda: all(e.enabled for e in bar.entries()), 30, "every menu usable after Menu > On")
    check(bar.open(names.index("Volume"), count, 2) is not None, "the Volume menu opens again")
    bar.close()


@scenario
def goodbye(session):
    board = start(session)
    d, tikko = session.desktop, session.tikko
    bye = load_sound(session, "bye.WAV")
    bar = board_menus(session, board)
    names = [name for name, _ in L.BOARD_MENUS]
    exit_menu = names.index("Exit Program on/off ")

    # At start the button is hidden: the menu offers "Goodbye On" only.
    items = bar.open(exit_menu, len(names), 2)
    check(items is not None and items[0].enabled and not items[1].enabled,
          "the exit menu offers Goodbye On only: %r" % items)
    d.click(items[0].x, items[0].y)
    bar.wait_closed()
    button = board.rect(*L.GOODBYE, inset=3)
    d.wait_screen(lambda image: shows_colour(image, button, L.GOODBYE_BACK, 0.5), 30,
                  "the red Goodbye button")

    # One click does nothing.
    since = tikko.output_frames()
    d.click(*board.centre(*L.GOODBYE))
    quiet = output_after(session, since, 1.0)
    check(hearing.rms(quiet) < hearing.SILENT_RMS and tikko.alive(), "a single click does nothing")

    # A double click says goodbye and ends the program two seconds later.
    since = tikko.output_frames()
    clicked = time.monotonic()
    d.double_click(*board.centre(*L.GOODBYE))
    d.save(wait_caption(session, board, "Good Bye"), "goodbye")
    code, ended = tikko.wait_exit(30)
    check(code == 0, "the program ends normally, not with exit code %s" % code)
    check(ended - clicked >= 1.9, "the program waits two seconds before it ends, not %.2f s"
          % (ended - clicked))
    wait_heard(session, bye, since, "the goodbye sound", may_end=True)


# ---- ways out that must not work ---------------------------------------------------

def our_windows(session):
    """The program's managed windows on the screen, by title: the board, and the other
    activity windows once shown."""
    d = session.desktop
    found = {}
    for title in (L.BOARD, L.COLORS_SHAPES, L.CHALKBOARD):
        for wid in d.window_ids(title, only_visible=False):
            w = d.geometry(wid)
            if w and w.viewable:
                found[title] = w
    return found


def window_manager_message(wid, kind, *data):
    """Sends the window manager the client message a pager or a panel sends for `wid`."""
    from Xlib import X, display, protocol
    dpy = display.Display()
    root = dpy.screen().root
    values = [dpy.intern_atom(a) if isinstance(a, str) else a for a in data]
    event = protocol.event.ClientMessage(window=dpy.create_resource_object("window", int(wid)),
                                         client_type=dpy.intern_atom(kind),
                                         data=(32, (values + [0] * 5)[:5]))
    root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    dpy.sync()
    dpy.close()


def still_up(session, before, in_front, what):
    """Each window that was up is still up, and the window that was in front still is."""
    session.tikko.ensure_alive()
    wait_for(lambda: set(our_windows(session)) >= set(before), 30,
             "every window still shown after %s (were %s)" % (what, sorted(before)))
    in_front("%s in front after %s" % (title_of(in_front), what))


def title_of(in_front):
    return in_front.__doc__


def escapes(session, in_front):
    """The mouse's ways out of the window in front, and the requests a task bar or pager
    sends: each must leave the program's windows up and the same window in front."""
    d = session.desktop
    in_front("%s in front" % title_of(in_front))
    up = our_windows(session)
    h, w, _ = d.screenshot().shape
    # The top row and the top right-hand corner: where a frame's buttons would be.
    points = [(x, 0) for x in range(0, w, 6)] + [(x, y) for x in range(w - 40, w, 5) for y in range(0, 40, 5)]
    for what, button in [("clicks", "1"), ("scrolling up", "4"), ("scrolling down", "5"),
                         ("middle clicks", "2")]:
        corner = points if button == "1" else [p for p in points if p[0] >= w - 40]
        for i in range(0, len(corner), 50):
            args = []
            for x, y in corner[i:i + 50]:
                args += ["mousemove", str(x), str(y), "click", button]
            run("xdotool", *args)
        d.move(w // 2, h // 2)
        d.key("Escape")  # a menu of the menu bar that a click opened
        d.key("Escape")
        still_up(session, up, in_front, what)
    for title, window in our_windows(session).items():
        run("xdotool", "windowminimize", window.wid)
        still_up(session, up, in_front, "minimising %s" % title)
        window_manager_message(window.wid, "_NET_CLOSE_WINDOW", 0, 2)
        still_up(session, up, in_front, "closing %s" % title)


@scenario
def no_way_out(session):
    d = session.desktop
    board = start(session)

    def board_in_front(what):
        """the board"""
        return wait_board(session, what)

    def colors_shapes_in_front(what):
        """Colors and Shapes"""
        return wait_front(session, L.COLORS_SHAPES, L.CS_BACK, CS_BARE, what)

    def chalkboard_in_front(what):
        """the ChalkBoard"""
        return wait_front(session, L.CHALKBOARD, L.CB_BACK, CB_BARE, what)

    escapes(session, board_in_front)

    # The Menu key opens no menu, and the keys after it still reach the board.
    board, before = wait_board(session)
    d.key("Menu")
    time.sleep(0.5)
    after = d.screenshot()
    changed = np.any(before != after, axis=2)
    check(changed.mean() < 0.001, "the Menu key changed %.1f %% of the screen (a popup?)"
          % (100 * changed.mean()))
    since = session.tikko.output_frames()
    d.type("b")
    wait_heard(session, load_sound(session, "b.WAV"), since, "the letter b after the Menu key")

    d.click(*board.centre(*L.COLORSHAPES))
    cs, _ = colors_shapes_in_front("Colors and Shapes in front")
    escapes(session, colors_shapes_in_front)
    d.click(*cs.centre(*L.CS_GOTO_CHALKBOARD))
    escapes(session, chalkboard_in_front)
    d.save(d.screenshot(), "after-escapes")


@scenario
def second_copy(session):
    d = session.desktop
    board = start(session)

    def another(what):
        code, said = session.tikko.start_another()
        check(code is not None, "a second copy ends by itself")
        check(code != 0 and "already runs" in said and "brought to the front" in said,
              "the second copy says why it ends (%s): %r" % (code, said))
        wait_board(session, what)
        # A hidden window gives its native window back, so a board shown again has a new id.
        check(len(d.window_ids(L.BOARD)) == 1, "one board only")

    another("the first copy's board in front")
    # With Colors and Shapes in front the board is hidden: a second copy shows it again.
    d.click(*board.centre(*L.COLORSHAPES))
    wait_front(session, L.COLORS_SHAPES, L.CS_BACK, CS_BARE, "the Colors and Shapes window in front")
    another("the hidden board shown in front")


@scenario
def two_screens(session):
    d = session.desktop
    start(session)
    second = os.environ["DISPLAY"].split(".")[0] + ".1"

    def second_screen():
        raw = subprocess.run(["import", "-display", second, "-silent", "-window", "root", "-depth", "8", "rgb:-"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        return np.frombuffer(raw, dtype=np.uint8).reshape(768, 1024, 3) if len(raw) == 1024 * 768 * 3 else None

    covered = lambda: (lambda image: image is not None and share_of(image, (0, 0, 1024, 768), bgr(L.BOARD_BACK)) > 0.99)(second_screen())
    wait_for(covered, 30, "the second screen covered in the board's colour")

    # Clicks there do nothing: no sound, the board stays in front and keeps the keys.
    since = session.tikko.output_frames()
    for x, y in [(5, 5), (512, 384), (1018, 5), (1018, 762), (5, 762)]:
        run("xdotool", "mousemove", "--screen", "1", str(x), str(y), "click", "1")
    quiet = output_after(session, since, 1.0)
    check(hearing.rms(quiet) < hearing.SILENT_RMS, "a click on the second screen is silent")
    check(covered(), "the second screen is still covered")
    wait_board(session, "the board still in front")
    since = session.tikko.output_frames()
    d.type("k")
    wait_heard(session, load_sound(session, "k.WAV"), since, "the letter k after clicks on the second screen")


def open_instructions(session, board):
    """Help > Instructions; the Read Me window then covers where the menu was."""
    names = [name for name, _ in L.BOARD_MENUS]
    items = board_menus(session, board).open(names.index("Help"), len(names), 2)
    check(items is not None and items[0].enabled, "the Help menu offers Instructions: %r" % items)
    session.desktop.click(items[0].x, items[0].y)


@scenario
def read_me(session):
    d = session.desktop
    board = start(session)
    open_instructions(session, board)
    readme = d.window(L.READ_ME)
    h, w, _ = d.screenshot().shape
    check((readme.x, readme.y) == (0, 0) and readme.width >= w and readme.height >= h,
          "the Read Me window covers the screen: %r" % readme)
    states = run("xprop", "-id", readme.wid, "_NET_WM_STATE", "_NET_FRAME_EXTENTS")
    check("_NET_WM_STATE_FULLSCREEN" in states and "= 0, 0, 0, 0" in states,
          "the Read Me window is full screen, without a frame: %s" % states.strip())

    # The window manager's close leaves it up and loaded.
    window_manager_message(readme.wid, "_NET_CLOSE_WINDOW", 0, 2)
    time.sleep(0.5)
    check(d.is_shown(L.READ_ME), "the Read Me window stays after a close request")

    # "Done" hides it; "Instructions" brings the same window back, not loaded anew: with the
    # instructions file gone meanwhile, a window loaded afresh would say it cannot be found.
    d.click(*Place(0, 0).centre(*L.READ_ME_DONE))
    wait_for(lambda: not d.is_shown(L.READ_ME), 30, "the Read Me window hidden by Done")
    wait_board(session, "the board in front after Done")
    os.remove(os.path.join(session.tikko.progdir, "inst.hin"))
    open_instructions(session, board)
    d.window(L.READ_ME)
    time.sleep(0.5)
    check(not d.window_ids(r"^Tikko$"), "no message box: the Read Me window was not loaded again")


# ---- the zoom: every window's design scaled to the screen ---------------------------

# The screens the zoom scenario runs on, each on an X server of its own (TIKKO_ZOOM_SCREENS
# names others, to try one size while working on it), and the tiles whose
# centre and four corners it clicks there: the ends of the rows, where a wrong scale or
# origin shows most.
# A row "SIZE@RATIO" runs the program with the desktop's scale factor RATIO: the screenshots are
# in device pixels, the design's zoom there is the program's zoom times RATIO.
ZOOM_SCREENS = [s for s in os.environ.get("TIKKO_ZOOM_SCREENS", "").split() if s] or [
    "640x480", "800x600", "1024x768", "1280x1024", "1920x1080", "2560x1440", "3840x2160", "3840x2160@2"]
POINTER_SIZES = [32, 48, 64, 96, 128]  # the standard sizes a pointer is scaled to
BOARD_POINTER = 32  # the board's own pointer picture, in design pixels
ZOOM_CLICKED_TILES = ["A", "I", "S", "C10"]
SHAPE1 = (360, 1320, 8895, 3495)  # the yellow outline around the tiles


def _half_up(value):
    return int(np.floor(value + 0.5))


class ZoomPlace:
    """Design twips on a client area that shows the 640x480 design at `zoom`, centred where
    the area is larger than it (as the program lays it out)."""

    def __init__(self, x0, y0, width, height, zoom):
        self.zoom = zoom
        self.x0, self.y0, self.width = x0, y0, width
        self.design = (_half_up(640 * zoom), _half_up(480 * zoom))
        self.ox = x0 + (max(0, (width - self.design[0]) // 2) if zoom != 1 else 0)
        self.oy = y0 + (max(0, (height - self.design[1]) // 2) if zoom != 1 else 0)

    def edge(self, twips):
        return _half_up(self.zoom * twips / 15)

    def point(self, left, top):
        return (self.ox + self.edge(left), self.oy + self.edge(top))

    def rect(self, left, top, width, height, inset=0):
        x, y = self.point(left, top)
        x1, y1 = self.point(left + width, top + height)
        return (x + inset, y + inset, x1 - x - 2 * inset, y1 - y - 2 * inset)

    def centre(self, left, top, width, height):
        x, y, w, h = self.rect(left, top, width, height)
        return (x + w // 2, y + h // 2)


def zoom_place(session, title, back_colour, image):
    window = session.desktop.window(title)
    top = client_top(window, image, back_colour)
    check(top is not None, "the client area of /%s/ shows its background" % title)
    h, w, _ = image.shape
    zoom = min(w / 640, h / 480)
    return ZoomPlace(window.x, top, window.width, window.y + window.height - top, zoom)


def run_of(line, rgb, around, tolerance=8):
    """The run of pixels of colour rgb along a line of pixels that contains index `around`:
    (first, end), or None when that pixel is not of the colour."""
    same = np.all(np.abs(line.astype(int) - np.array(rgb)) <= tolerance, axis=1)
    if not same[around]:
        return None
    first, end = around, around + 1
    while first > 0 and same[first - 1]:
        first -= 1
    while end < len(same) and same[end]:
        end += 1
    return first, end


def first_of(line, rgb, start, tolerance=8):
    """The index of the first pixel of colour rgb along a line of pixels, from `start` on."""
    same = np.all(np.abs(line[max(0, start):].astype(int) - np.array(rgb)) <= tolerance, axis=1)
    found = np.flatnonzero(same)
    check(len(found) > 0, "colour %r along the line from %d" % (rgb, start))
    return max(0, start) + int(found[0])


def measured_rect(image, rect, rgb):
    """The rectangle of colour rgb seen along the row and the column two pixels inside the
    upper-left corner of `rect` (where a caption leaves the fill alone): (x, y, w, h)."""
    x, y, w, h = rect
    px_, py_ = x + 2, y + 2
    across = run_of(image[py_, :], rgb, px_)
    down = run_of(image[:, px_], rgb, py_)
    check(across and down, "colour %r at %d,%d" % (rgb, px_, py_))
    return (across[0], down[0], across[1] - across[0], down[1] - down[0])


def ink_columns(image, rect, background):
    """The columns of rect that hold any pixel far from the background colour."""
    part = crop(image, rect).astype(int)
    far = np.any(np.abs(part - np.array(bgr(background))) > 60, axis=2)
    return np.flatnonzero(far.any(axis=0))


def zoomed_front(session, title, back_colour, rect, colour, what):
    """Waits until the window shows the control `rect` in its colour at its zoomed place."""
    d = session.desktop

    def drawn(image):
        session.tikko.ensure_alive()
        if client_top(d.window(title), image, back_colour) is None:
            return False
        return shows_colour(image, zoom_place(session, title, back_colour, image).rect(*rect, inset=4), colour, 0.5)
    return d.wait_screen(drawn, 30, what + " drawn at the zoom")


def tile_rect(name):
    return L.tile_rect(name)


def check_design_fills(shot, board):
    """The design fills the screen in one dimension and is centred in the other: the yellow
    outline's place in the screenshot tells where the design lies."""
    z = board.zoom
    h, w, _ = shot.shape
    want = board.rect(*SHAPE1)
    before = max(3, int(10 * min(z, 1)))  # looked for from a little before: music buttons lie above
    outline = (first_of(shot[want[1] + want[3] // 2, :], bgr(0x0000FFFF), want[0] - before),
               first_of(shot[:, want[0] + want[2] // 2], bgr(0x0000FFFF), want[1] - before))
    design_left = outline[0] - (z * SHAPE1[0] / 15)
    design_right = design_left + 640 * z
    check(abs(outline[0] - want[0]) <= 1 and abs(outline[1] - want[1]) <= 1,
          "the tiles' outline at %r, not at %r" % (outline, want[:2]))
    # Measured against the window's client area, which may hang off the screen's edges by as
    # much as the frame the window manager draws there (a few pixels).
    left, right = board.x0, board.x0 + board.width
    frame = 4
    if w / 640 <= h / 480:
        check(design_left <= max(left, 0) + frame and design_right >= min(right, w) - frame,
              "the design fills the width: %.1f to %.1f of %d to %d" % (design_left, design_right, left, right))
    else:
        check(abs((design_left - left) - (right - design_right)) <= 2,
              "the design is centred: margins %.1f and %.1f" % (design_left - left, right - design_right))
        check(design_left - left > 1, "a wider screen leaves margins: %.1f" % (design_left - left))


@scenario
def zoom(session):
    session.tikko.zoom = None  # the screen's own zoom
    d = session.desktop
    session.tikko.start()
    # A 4K screen under the sanitizers on a busy machine takes a while to come up.
    wait_for(lambda: d.is_shown(L.BOARD), 90, "the board")
    shot = zoomed_front(session, L.BOARD, L.BOARD_BACK, tile_rect("C10"), 0x0000FF00, "the board")
    board = zoom_place(session, L.BOARD, L.BOARD_BACK, shot)
    z = board.zoom
    h, w, _ = shot.shape
    ratio = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    label = "%dx%d" % (w, h) + ("-ratio-%g" % ratio if ratio != 1 else "")
    d.save(shot, "board-" + label)

    check_design_fills(shot, board)

    # The board's pointer in the screen's own pixels: the standard size nearest its picture at
    # the design's zoom on the screen, whatever part of it the desktop's scale factor makes.
    d.move(*board.point(*L.BOARD_DESIGN))  # the bare board right of and below the design
    want = min(POINTER_SIZES, key=lambda size: abs(size - BOARD_POINTER * z))
    wait_for(lambda: d.pointer_size() == (want, want), 10,
             "the board's pointer %dx%d at zoom %.3f (it is %r)" % (want, want, z, d.pointer_size()))

    # Every tile where the zoom puts it, zoom x 41 pixels square.
    side = z * 41
    wrong = []
    for name, (_, _, left, top, colour, _, _) in L.TILES.items():
        want = board.rect(left, top, L.TILE_SIZE, L.TILE_SIZE)
        seen = measured_rect(shot, want, bgr(colour))
        if any(abs(a - b) > 1 for a, b in zip(seen, want)) or abs(seen[2] - side) > 1 or abs(seen[3] - side) > 1:
            wrong.append("%s %r (want %r)" % (name, seen, want))
    check(not wrong, "tiles out of place or size at zoom %.3f: %s" % (z, "; ".join(wrong)))

    # A click on a tile's centre and on each of its drawn corner pixels plays its sound.
    for name in ZOOM_CLICKED_TILES:
        _, _, left, top, colour, wav, _ = L.TILES[name]
        x, y, tw, th = measured_rect(shot, board.rect(left, top, L.TILE_SIZE, L.TILE_SIZE), bgr(colour))
        sound = load_sound(session, wav)
        for where, point in [("centre", (x + tw // 2, y + th // 2)), ("top left", (x, y)),
                             ("top right", (x + tw - 1, y)), ("bottom left", (x, y + th - 1)),
                             ("bottom right", (x + tw - 1, y + th - 1))]:
            since = session.tikko.output_frames()
            d.click(*point)
            wait_heard(session, sound, since, "tile %s clicked at its %s %r" % (name, where, point))

    # The grown-up's menu bar grows with the zoom where the desktop does not scale: on a 4K
    # screen at ratio 1 its font is 2.25 times the desktop's, the bar (19 pixels at 1280x1024)
    # nearly twice as tall.
    if label == "3840x2160":
        bar = board.y0 - max(d.window(L.BOARD).y, 0)
        check(bar >= 35, "the menu bar is %d pixels tall on a 4K screen" % bar)

    # The instructions, from the Help menu (read on the larger menu bar at 4K too), for the
    # README's picture; "Done" at its zoomed place closes them.
    if label in ("1920x1080", "3840x2160"):
        names = [name for name, _ in L.BOARD_MENUS]
        items = MenuBar(d, d.window(L.BOARD), board.y0).open(names.index("Help"), len(names), 2)
        d.click(items[0].x, items[0].y)  # "Instructions"; its window covers where the menu was
        window = d.window(r"^Read Me$")
        read_me = ZoomPlace(window.x, window.y, window.width, window.height, z)
        done = read_me.rect(720, 5460, 7785, 1155, inset=4)
        shot = d.wait_screen(lambda image: not shows_colour(image, done, L.BOARD_BACK, 0.5), 30,
                             "the instructions in front")
        if label == "1920x1080":
            d.save(shot, "read-me-" + label)
        d.click(*read_me.centre(720, 5460, 7785, 1155))
        wait_for(lambda: not d.is_shown(r"^Read Me$"), 30, "the instructions to close")

    # Colors and Shapes, then the ChalkBoard, reached by their zoomed buttons.
    d.click(*board.centre(*L.COLORSHAPES))
    wait_for(lambda: d.is_shown(L.COLORS_SHAPES), 30, "the Colors and Shapes window")
    shot = zoomed_front(session, L.COLORS_SHAPES, L.CS_BACK, L.CS_DISPLAY, 0x0000FFFF,
                        "the Colors and Shapes display")
    cs = zoom_place(session, L.COLORS_SHAPES, L.CS_BACK, shot)
    if label == "1920x1080":
        d.save(shot, "colors-and-shapes-" + label)
    d.click(*cs.centre(*L.CS_GOTO_CHALKBOARD))
    wait_for(lambda: d.is_shown(L.CHALKBOARD), 30, "the ChalkBoard")
    shot = zoomed_front(session, L.CHALKBOARD, L.CB_BACK, L.CB_RED, 0x000000FF, "the ChalkBoard")
    cb = zoom_place(session, L.CHALKBOARD, L.CB_BACK, shot)

    # Every colour box shows its whole caption: no letter touches either side of the box.
    cut = []
    for name, place, back in [("Red", L.CB_RED, 0x000000FF), ("Green", L.CB_GREEN, 0x0000FF00),
                              ("Yellow", (3240, 4710, 555, 555), 0x0000FFFF),
                              ("Purple", (3870, 4710, 555, 555), 0x00FF00FF)]:
        inside = cb.rect(*place, inset=1)
        ink = ink_columns(shot, inside, back)
        if len(ink) == 0 or ink[0] == 0 or ink[-1] == inside[2] - 1:
            cut.append("%s (ink columns %s of %d)" % (name, ink[:1].tolist() + ink[-1:].tolist(), inside[2]))
    check(not cut, "captions cut at zoom %.3f: %s" % (z, ", ".join(cut)))

    # A dot of chalk is zoom x its width across: Large is 8 design pixels, Small 2.
    mid = cb.point(5000, 0)[0]
    for colour, box, width_label, design_width, y_twips in [
            (0x000000FF, L.CB_RED, L.CB_LARGE, 8, 1200), (0x0000FF00, L.CB_GREEN, L.CB_SMALL, 2, 2800)]:
        d.click(*cb.centre(*box))
        d.click(*cb.centre(*width_label))
        y = cb.point(0, y_twips)[1]
        d.drag([(x, y) for x in range(cb.point(4000, 0)[0], cb.point(6000, 0)[0] + 1, 3)])
        want = _half_up(z * design_width)
        seen = {}

        def thick(image):
            columns = image[y - 4 * want - 4:y + 4 * want + 4, mid:mid + 12].astype(int)
            seen["it"] = int(np.max(np.sum(np.all(np.abs(columns - bgr(colour)) <= 40, axis=2), axis=0)))
            return abs(seen["it"] - want) <= 1
        try:
            shot = d.wait_screen(thick, 15, "a chalk stroke %d pixels thick" % want)
        except Failure:
            raise Failure("a chalk width of %d is %s pixels across at zoom %.3f, not %d"
                          % (design_width, seen.get("it"), z, want))
    if label == "1920x1080":
        d.save(shot, "chalkboard-" + label)


# The modes the screen-change scenario switches through while a window is shown.
CHANGED_MODES = ["1280x720", "2560x1440", "1024x768"]


def set_mode(session, mode):
    run("xrandr", "--output", "DUMMY0", "--mode", mode)
    w, h = (int(v) for v in mode.split("x"))
    wait_for(lambda: session.desktop.screenshot().shape[:2] == (h, w), 30, "the screen at " + mode)


def fills_screen(session, title, mode):
    """The window covers exactly the screen's new size."""
    w, h = (int(v) for v in mode.split("x"))
    d = session.desktop
    wait_for(lambda: (lambda win: (win.x, win.y, win.width, win.height) == (0, 0, w, h))(d.window(title)),
             30, "/%s/ exactly the %s screen" % (title, mode))


@scenario
def screen_change(session):
    session.tikko.zoom = None  # the screen's own zoom
    d = session.desktop
    set_mode(session, "1920x1080")
    session.tikko.start()
    wait_for(lambda: d.is_shown(L.BOARD), 90, "the board")

    # The board follows each new mode: it covers the screen, the design fills one dimension,
    # centred, and the tiles at their new places speak.
    for mode in ["1920x1080"] + CHANGED_MODES:
        if mode != "1920x1080":
            set_mode(session, mode)
        fills_screen(session, L.BOARD, mode)
        shot = zoomed_front(session, L.BOARD, L.BOARD_BACK, tile_rect("C10"), 0x0000FF00, "the board at " + mode)
        board = zoom_place(session, L.BOARD, L.BOARD_BACK, shot)
        d.save(shot, "board-" + mode)
        check_design_fills(shot, board)
        for name in ZOOM_CLICKED_TILES:
            _, _, left, top, _, wav, _ = L.TILES[name]
            since = session.tikko.output_frames()
            d.click(*board.centre(left, top, L.TILE_SIZE, L.TILE_SIZE))
            wait_heard(session, load_sound(session, wav), since, "tile %s at %s" % (name, mode))

    # Colors and Shapes, then the ChalkBoard, each through the same modes while shown.
    set_mode(session, "1920x1080")
    board = zoom_place(session, L.BOARD, L.BOARD_BACK,
                       zoomed_front(session, L.BOARD, L.BOARD_BACK, tile_rect("C10"), 0x0000FF00, "the board"))
    d.click(*board.centre(*L.COLORSHAPES))
    windows = [(L.COLORS_SHAPES, L.CS_BACK, L.CS_DISPLAY, 0x0000FFFF, "colors-and-shapes"),
               (L.CHALKBOARD, L.CB_BACK, L.CB_RED, 0x000000FF, "chalkboard")]
    for title, back, control, colour, label in windows:
        wait_for(lambda: d.is_shown(title), 30, "/%s/ shown" % title)
        for mode in ["1920x1080"] + CHANGED_MODES:
            if mode != "1920x1080":
                set_mode(session, mode)
            fills_screen(session, title, mode)
            shot = zoomed_front(session, title, back, control, colour, "/%s/ at %s" % (title, mode))
            d.save(shot, "%s-%s" % (label, mode))
        if title == L.COLORS_SHAPES:
            set_mode(session, "1920x1080")
            shot = zoomed_front(session, title, back, control, colour, "Colors and Shapes")
            d.click(*zoom_place(session, title, back, shot).centre(*L.CS_GOTO_CHALKBOARD))

    # A second monitor beside the first: covered in the board's colour while it is there, and
    # the ChalkBoard stays on the first, whole; once it goes, nothing of ours is left there.
    set_mode(session, "1920x1080")
    run("xrandr", "--fb", "2944x1080", "--setmonitor", "second", "1024/270x768/200+1920+0", "none")
    second = (1920, 0, 1024, 768)
    shot = d.wait_screen(lambda image: image.shape[1] == 2944 and share_of(image, second, bgr(L.BOARD_BACK)) > 0.99,
                         30, "the second monitor covered")
    d.save(shot, "second-monitor-covered")
    fills_screen(session, L.CHALKBOARD, "1920x1080")
    zoomed_front(session, L.CHALKBOARD, L.CB_BACK, L.CB_RED, 0x000000FF, "the ChalkBoard beside the cover")
    run("xrandr", "--delmonitor", "second")
    shot = d.wait_screen(lambda image: share_of(image, second, bgr(L.BOARD_BACK)) < 0.01, 30,
                         "the second monitor uncovered once it is gone")
    d.save(shot, "second-monitor-gone")
    fills_screen(session, L.CHALKBOARD, "1920x1080")


@scenario
def big_start(session):
    """On a 4K screen, from the first mapping of a window of ours on, the screen is never
    black: each mapping is followed by a look at the screen, and the screen is looked at
    all along until the board is drawn; the title window is seen drawn on the way. The times
    are printed, not judged: the machine's load sets them."""
    from Xlib import X, display  # python3-xlib
    connection = display.Display()
    root = connection.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    width, height = root.get_geometry().width, root.get_geometry().height
    board_back = np.array(bgr(L.BOARD_BACK)[::-1])  # as the server's pixels hold it: b, g, r

    def rows():
        """Three rows across the screen, as (b, g, r) pixels."""
        data = [root.get_image(0, y, width, 1, X.ZPixmap, 0x00FFFFFF).data
                for y in (height // 4, height // 2, height * 3 // 4)]
        return np.frombuffer(b"".join(data), np.uint8).reshape(-1, 4)[:, :3]

    def title(window):
        try:
            prop = window.get_full_property(connection.intern_atom("_NET_WM_NAME"), 0)
            return prop.value.decode() if prop and isinstance(prop.value, bytes) else (window.get_wm_name() or "")
        except Exception:
            return ""
    check(not rows().any(), "the screen is black before the start")
    session.tikko.zoom = None  # the screen's zoom: the title picture and the board fill the screen
    started = time.monotonic()
    session.tikko.start()
    mapped, title_drawn, board_drawn, looks = {}, None, None, 0
    while time.monotonic() - started < 60 and board_drawn is None:
        session.tikko.ensure_alive()
        while connection.pending_events():
            e = connection.next_event()
            if e.type == X.CreateNotify:
                try:
                    e.window.change_attributes(event_mask=X.StructureNotifyMask)
                except Exception:
                    pass
            elif e.type == X.MapNotify and e.window is not None:
                name = title(e.window)
                for key, pattern in (("board", L.BOARD), ("title", L.TITLE)):
                    if key not in mapped and re.match(pattern, name):
                        mapped[key] = time.monotonic()
        if mapped:
            # After the mapping just read, or a moment later: the server has mapped by now.
            pixels = rows()
            looks += 1
            now = time.monotonic()
            check(pixels.any(), "the screen black %.0f ms after the first window of ours mapped (%s mapped)"
                  % ((now - min(mapped.values())) * 1000, ", ".join(sorted(mapped))))
            # The board is the one window of its colour (its own mapping may come before this
            # connection has asked to hear of it); the title picture is many colours.
            board_share = np.all(np.abs(pixels.astype(int) - board_back) <= 8, axis=1).mean()
            if title_drawn is None and board_share < 0.05 and len(np.unique(pixels, axis=0)) > 2:
                title_drawn = now
            if board_share > 0.3:
                board_drawn = now
        time.sleep(0.002)
    check(board_drawn is not None, "the board drawn: %r" % mapped)
    check("title" in mapped and title_drawn is not None, "the title window seen drawn at the start")
    print("mapped after the start: %s; title drawn %.0f ms, board drawn %.0f ms after the start; %d looks" % (
        ", ".join("%s %.0f ms" % (k, (v - started) * 1000) for k, v in sorted(mapped.items())),
        (title_drawn - started) * 1000, (board_drawn - started) * 1000, looks))
    connection.close()
    d = session.desktop
    wait_for(lambda: d.is_shown(L.BOARD) and not d.is_shown(L.TITLE), 30,
             "the board on the 4K screen, the title window gone")
# ---- staying put on every desktop ----------------------------------------------------

# The scenarios run once under each desktop of desktop.DESKTOPS, all at once.
EVERY_DESKTOP = {"stays-put"}
SCREENS["stays-put"] = "-screen 0 1920x1080x24"


def held_for_us():
    """Whether the keyboard and the pointer are held: another client tries to grab each, as
    a window manager's binding would, and lets go at once of what it gets."""
    from Xlib import X, display
    dpy = display.Display()
    root = dpy.screen().root
    keyboard = root.grab_keyboard(False, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime)
    pointer = root.grab_pointer(False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE,
                                X.CurrentTime)
    if keyboard == X.GrabSuccess:
        dpy.ungrab_keyboard(X.CurrentTime)
    if pointer == X.GrabSuccess:
        dpy.ungrab_pointer(X.CurrentTime)
    dpy.sync()
    dpy.close()
    return keyboard != X.GrabSuccess, pointer != X.GrabSuccess


def active_window():
    out = run("xprop", "-root", "_NET_ACTIVE_WINDOW", check_rc=False)
    found = [w for w in out.split("#", 1)[-1].replace(",", " ").split() if w.startswith("0x")]
    return str(int(found[0], 16)) if found else None


def wait_quiet(session, what):
    """Waits until the program has played nothing for a quarter of a second."""
    span = OUT_RATE // 4

    def quiet():
        end = session.tikko.output_frames()
        return end >= span and hearing.rms(session.tikko.output(end - span, end)) < hearing.SILENT_RMS
    wait_for(quiet, 30, "%s: the program quiet" % what)


class Kept:
    """One window of ours and what it must be after anything the desktop does: in front,
    active, full screen and exactly the screen, the keyboard and the pointer held, and, on
    the board, the next letter heard."""

    LETTERS = "bcdfgklmnprstvwz"

    def __init__(self, session, title, back, bare, hears_letters):
        self.session, self.title, self.back, self.bare = session, title, back, bare
        self.hears_letters = hears_letters
        self.letters = 0
        self.place = None

    def check(self, what):
        session, d = self.session, self.session.desktop
        started = time.monotonic()
        if self.back is None:  # a window without bare areas of one colour: its state tells
            image = d.screenshot()
        else:
            self.place, image = wait_front(session, self.title, self.back, self.bare,
                                           "%s: the window in front, over the whole screen" % what)
        h, w, _ = image.shape

        seen = []

        def state():
            window = d.window(self.title)
            states = run("xprop", "-id", window.wid, "_NET_WM_STATE", check_rc=False).strip()
            active = active_window()
            seen[:] = [window, "active %s" % active, states]
            return (active == window.wid and "_NET_WM_STATE_FULLSCREEN" in states and
                    (window.x, window.y, window.width, window.height) == (0, 0, w, h))
        try:
            wait_for(state, 30, "%s: the window active, full screen and exactly the screen" % what)
        except Failure as failure:
            raise Failure("%s (last seen: %s)" % (failure, seen))
        back_after = time.monotonic() - started
        wait_for(lambda: held_for_us() == (True, True), 30, "%s: keyboard and pointer held" % what)
        if self.hears_letters:
            letter = self.LETTERS[self.letters % len(self.LETTERS)]
            self.letters += 1
            # A click on the board says "oh oh": the letter comes after it.
            wait_quiet(session, what)
            since = session.tikko.output_frames()
            d.type(letter)
            wait_heard(session, load_sound(session, key_response(letter)[0]), since,
                       "%s: the letter %s" % (what, letter))
        print("%s: back in %.2f s" % (what, back_after))

    def bare_point(self):
        """A point of the window that holds no control: right of its design."""
        left, top, _, _ = self.bare[0]
        x, y = self.place.point(left, top)
        return x + 60, y + 60


MODIFIERS = ["alt", "ctrl+alt", "super", "alt+shift", "ctrl"]


def mouse_gestures(session, kept):
    """Modifier + wheel and every button over the window, and modifier + drags (a window
    manager's move and resize)."""
    d = session.desktop
    for modifier in MODIFIERS:
        x, y = kept.bare_point()
        d.move(x, y)
        keys = modifier.split("+")
        args = []
        for button in ("4", "5", "4", "5", "2", "3"):
            args += ["keydown"] + keys + ["click", button, "keyup"] + keys[::-1]
        run("xdotool", *args)
        for button in ("1", "3"):
            run("xdotool", "keydown", *keys, "mousedown", button, "mousemove_relative", "--", "150", "90",
                "mousemove_relative", "--", "-150", "-90", "mouseup", button, "keyup", *keys[::-1])
        d.key("Escape")  # whatever menu a press opened
        kept.check("%s + wheel and buttons" % modifier)


def foreign_window(session, kept, name):
    """Another program's window mapped, and then activated as a pager or the program would."""
    d = session.desktop
    program = os.path.join(os.path.dirname(os.path.abspath(__file__)), "foreign_window.py")
    foreign = subprocess.Popen([sys.executable, program, name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: d.window_ids("^%s$" % name, only_visible=False), 30, "the foreign window")
        kept.check("%s mapped" % name)
        run("wmctrl", "-a", name, check_rc=False)
        kept.check("%s activated" % name)
    finally:
        foreign.terminate()
        foreign.wait(10)


def help_item(session, nth):
    """Opens the board's Help menu with a click and chooses its nth item with the keys: some
    compositors draw a shadow around an open menu, which the menu reader takes for ink. The
    menu bar is looked for where the board is now, not where an earlier look found it."""
    d = session.desktop
    names = [name for name, _ in L.BOARD_MENUS]
    bar = board_menus(session, wait_board(session)[0])
    entry = bar.entry(names.index("Help"), len(names))
    before = d.screenshot()
    d.click(entry.x, entry.y)
    wait_for(lambda: menus.popup_box(before, d.screenshot(), bar.bottom + 1), 30, "the Help menu open")
    for _ in range(nth):
        d.key("Down")
    d.key("Return")


def activity_kept(session, opener, title, back, bare, name, command):
    """An activity window, shown by a click at opener, kept through the mouse gestures, a
    command to the desktop (a workspace switch, the desktop shown) and another program's
    window. Returns its Kept, whose place the next click needs."""
    session.desktop.click(*opener)
    kept = Kept(session, title, back, bare, hears_letters=False)
    kept.check("%s shown" % name)
    mouse_gestures(session, kept)
    run(*command, check_rc=False)
    kept.check("%s on %s" % (" ".join(command), name))
    foreign_window(session, kept, "Foreign")
    return kept


@scenario
def stays_put(session):
    d = session.desktop
    board = Kept(session, L.BOARD, L.BOARD_BACK, BOARD_BARE, hears_letters=True)
    place = start(session)
    # Our own boxes keep the front while they are up: the About box, then the Read Me window.
    help_item(session, 2)  # About
    about = d.window(r"^Tikko$")
    wait_for(lambda: active_window() == about.wid, 30, "the About box active")
    time.sleep(1.5)  # longer than the keeper waits before it takes the front back
    check(active_window() == about.wid and d.is_shown(r"^Tikko$"), "the About box keeps the front")
    d.key("Return")
    wait_for(lambda: not d.is_shown(r"^Tikko$"), 30, "the About box closed by Return")
    board.check("the About box closed")
    help_item(session, 1)  # Instructions
    readme = Kept(session, L.READ_ME, None, None, hears_letters=False)
    readme.check("the Read Me window shown")
    d.click(*Place(0, 0).centre(*L.READ_ME_DONE))
    board.check("the Read Me window's Done")
    board.check("the start")
    h, w, _ = d.screenshot().shape

    mouse_gestures(session, board)

    # The screen's edges and corners, where auto-hiding panels and hot corners wait.
    for x, y in [(w // 2, h - 1), (w // 2, 0), (0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)]:
        d.move(x, y)
        time.sleep(1.5)  # what an auto-hiding panel waits before it shows
        board.check("the pointer resting at %d,%d" % (x, y))
    # Clicks where the panels are: along the bottom and the top, and the top right-hand part
    # of the menu bar, which holds no menu.
    for y in (h - 2, h - 15):
        args = []
        for x in range(4, w, 40):
            args += ["mousemove", str(x), str(y), "click", "1"]
        run("xdotool", *args)
    args = []
    for x in range(place.point(L.BOARD_DESIGN[0], 0)[0], w, 40):
        args += ["mousemove", str(x), "2", "click", "1"]
    run("xdotool", *args)
    d.key("Escape")
    board.check("clicks along the bottom and top edges")

    wid = d.window(L.BOARD).wid
    for what, command in [("wmctrl -s 1", ["wmctrl", "-s", "1"]),
                          ("wmctrl -s 0", ["wmctrl", "-s", "0"]),
                          ("wmctrl -k on", ["wmctrl", "-k", "on"]),
                          ("full screen removed", ["wmctrl", "-i", "-r", wid, "-b", "remove,fullscreen"])]:
        run(*command, check_rc=False)
        board.check(what)
    foreign_window(session, board, "Foreign")
    d.save(d.screenshot(), "board-kept")

    # The other activity windows.
    cs = activity_kept(session, board.place.centre(*L.COLORSHAPES), L.COLORS_SHAPES, L.CS_BACK, CS_BARE,
                       "Colors and Shapes", ["wmctrl", "-s", "1"])
    activity_kept(session, cs.place.centre(*L.CS_GOTO_CHALKBOARD), L.CHALKBOARD, L.CB_BACK, CB_BARE,
                  "the ChalkBoard", ["wmctrl", "-k", "on"])
    d.save(d.screenshot(), "chalkboard-kept")
