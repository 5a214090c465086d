"""The scenarios: what a child or a grown-up does with the program, and what they must see
and hear. One function each, registered in ALL under the name CTest runs it by."""

import numpy as np

import layout as L
from desktop import Place, bgr, check, crop, px, share_of, wait_for

ALL = {}


def scenario(fn):
    ALL[fn.__name__.replace("_", "-")] = fn
    return fn


# ---- finding windows and their client areas --------------------------------------

def client_top(window, image, back_colour, probe_twips=150):
    """Where the window's client area starts on screen: the first row of its background
    colour below the window's top edge (the menu bar, if any, lies above it)."""
    x = max(window.x, 0) + px(probe_twips)
    column = image[max(window.y, 0):, x].astype(int)
    rows = np.flatnonzero(np.all(np.abs(column - np.array(bgr(back_colour))) <= 4, axis=1))
    return max(window.y, 0) + int(rows[0]) if len(rows) else None


def board_covers_screen(place, image):
    """The board's background fills the screen outside its design area (below the menu bar)."""
    h, w, _ = image.shape
    right = (place.x0 + px(L.BOARD_DESIGN[0]), place.y0, w, h)
    below = (0, place.y0 + px(L.BOARD_DESIGN[1]), w, h)
    rgb = bgr(L.BOARD_BACK)
    return share_of(image, right, rgb) > 0.99 and share_of(image, below, rgb) > 0.99


def wait_board(session, what="the board to cover the screen"):
    """Waits for the board in front, covering the screen; returns its Place and the screenshot."""
    d = session.desktop
    found = {}

    def in_front():
        session.tikko.ensure_alive()
        window = d.window(L.BOARD)
        image = d.screenshot()
        top = client_top(window, image, L.BOARD_BACK)
        if top is None or not board_covers_screen(Place(window.x, top), image):
            found["last"] = image
            return False
        found.update(place=Place(window.x, top), image=image)
        return True
    try:
        wait_for(in_front, 30, what, interval=0.2)
    except Exception:
        if "last" in found:
            d.save(found["last"], "failed")
        raise
    return found["place"], found["image"]


def start(session):
    """Starts the program and waits for the board in front; returns the board's Place."""
    session.tikko.start()
    session.desktop.window(L.TITLE)
    return wait_board(session)[0]


# ---- scenarios ------------------------------------------------------------------

@scenario
def startup(session):
    d, tikko = session.desktop, session.tikko
    tikko.start()
    # The title window comes up first, maximised, without a border.
    title = d.window(L.TITLE)
    screen = d.screenshot().shape
    check((title.x, title.y, title.width, title.height) == (0, 0, screen[1], screen[0]),
          "the title window fills the screen: %r" % title)
    # Then the board, in front of it, covering the screen in its own colour.
    board, shot = wait_board(session)
    d.save(shot, "board")
    check(d.is_shown(L.TITLE), "the title window stays open behind the board")

    # The grown-up drags the board aside with the window manager (Alt and drag): behind it
    # the title window shows its button "GoTo  Tikko".
    title_place = Place(title.x, title.y)
    button = title_place.rect(*L.GOTO_TIKKO)
    grip = (screen[1] - 200, 300)
    d.drag([grip] + [(grip[0], grip[1] + step) for step in range(50, 601, 50)], modifier="alt")

    def button_shows(image):
        part = crop(image, button).reshape(-1, 3)
        # A button face with a caption: several colours, none of them the board's.
        board_colour = np.all(np.abs(part.astype(int) - bgr(L.BOARD_BACK)) <= 4, axis=1)
        return not board_colour.any() and len(np.unique(part, axis=0)) > 4
    shot = d.wait_screen(button_shows, 30, 'the title button "GoTo  Tikko" to show')
    d.save(shot, "title")

    # A move of the mouse over the title window fits the windows to the screen again: the
    # board covers it once more.
    tikko.ensure_alive()
    d.move(*title_place.centre(*L.GOTO_TIKKO))
    board, shot = wait_board(session, "the board to cover the screen again")
    d.save(shot, "board-again")
    tikko.ensure_alive()
