"""Menus as a person finds them: the captions along a window's menu bar, read left to right,
and the items of an open menu, read top to bottom, each enabled (dark text) or greyed."""

import numpy as np

from desktop import Failure, check, wait_for

GAP = 8          # pixels of blank between two menu captions on a bar of BAR_HEIGHT; words of
BAR_HEIGHT = 20  # one caption lie closer (both grow with the bar where its font grows)
INK = 25         # a pixel this much darker than the background is text (greyed text too)
DARK_TEXT = 110  # enabled captions are drawn darker than this; greyed ones lighter


def luminance(image):
    return image.astype(float) @ np.array([0.299, 0.587, 0.114])


def background(lum):
    values, counts = np.unique(np.round(lum).astype(int), return_counts=True)
    return values[np.argmax(counts)]


def runs(mask, gap):
    """(first, last) index of each run of True, runs closer than `gap` joined."""
    found = []
    for i in np.flatnonzero(mask):
        if found and i - found[-1][1] <= gap:
            found[-1][1] = i
        else:
            found.append([i, i])
    return [tuple(r) for r in found]


class Entry:
    def __init__(self, x, y, enabled):
        self.x, self.y, self.enabled = x, y, enabled

    def __repr__(self):
        return "Entry(%d,%d %s)" % (self.x, self.y, "enabled" if self.enabled else "greyed")


def bar_entries(image, left, top, bottom):
    """The captions on the menu bar that lies in rows [top, bottom) right of `left`."""
    strip = luminance(image[top:bottom, max(left, 0):])
    ink = strip < background(strip) - INK
    cols = ink.any(axis=0)
    entries = []
    for a, b in runs(cols, max(GAP, GAP * (bottom - top) // BAR_HEIGHT)):
        rows = np.flatnonzero(ink[:, a:b + 1].any(axis=1))
        darkest = strip[:, a:b + 1].min()
        entries.append(Entry(max(left, 0) + (a + b) // 2, top + (rows[0] + rows[-1]) // 2,
                             darkest < DARK_TEXT))
    return entries


def popup_box(before, after, below):
    """The rectangle that a menu opening added below row `below` (x, y, w, h)."""
    changed = np.any(before != after, axis=2)
    changed[:below, :] = False
    ys, xs = np.nonzero(changed)
    if len(ys) < 100:
        return None
    return (xs.min(), ys.min(), xs.max() - xs.min() + 1, ys.max() - ys.min() + 1)


def popup_items(image, box):
    """The items of an open menu inside box, top to bottom."""
    x, y, w, h = box
    inner = luminance(image[y + 2:y + h - 2, x + 2:x + w - 2])
    ink = inner < background(inner) - INK
    items = []
    for a, b in runs(ink.any(axis=1), 3):
        darkest = inner[a:b + 1].min()
        items.append(Entry(x + w // 2, y + 2 + (a + b) // 2, darkest < DARK_TEXT))
    return items


class MenuBar:
    """The menu bar of a window whose client area starts at row `client_top`."""

    def __init__(self, desktop, window, client_top):
        self.d, self.window, self.top, self.bottom = desktop, window, max(window.y, 0), client_top
        self.shown = None

    def entries(self, image=None):
        image = self.d.screenshot() if image is None else image
        return bar_entries(image, self.window.x, self.top, self.bottom)

    def entry(self, index, count):
        """The index-th caption, once the bar shows `count` of them (count None: any; index -1
        is then the last caption, which a caption of one word finds at any size)."""
        found = wait_for(lambda: (lambda e: e if (len(e) == count if count else e) else None)(self.entries()),
                         30, "%s captions on the menu bar" % count)
        return found[index]

    def open(self, index, count, items):
        """Opens the index-th of `count` menus; returns its `items` entries, or None when no
        menu opens within a few seconds (a greyed menu)."""
        before = self.d.screenshot()
        e = self.entry(index, count)
        self.d.click(e.x, e.y)
        found = {}

        def opened():
            image = self.d.screenshot()
            box = popup_box(before, image, self.bottom + 1)
            if box is None:
                return False
            listed = popup_items(image, box)
            if len(listed) != items:
                return False
            found.update(items=listed, image=image, box=box)
            return True
        try:
            wait_for(opened, 5 if not e.enabled else 30, "a menu with %d items to open" % items, 0.2)
        except Failure:
            if e.enabled:
                raise
            return None
        self.shown = (before, found["box"])
        return found["items"]

    def choose(self, index, count, item, items):
        """Opens a menu and clicks one of its items, which must be enabled."""
        listed = self.open(index, count, items)
        check(listed is not None, "menu %d does not open" % index)
        check(listed[item].enabled, "menu item %d of menu %d is greyed: %r" % (item, index, listed))
        self.d.click(listed[item].x, listed[item].y)
        self.wait_closed()
        return listed

    def close(self):
        self.d.key("Escape")
        self.wait_closed()

    def wait_closed(self):
        """Waits until what the open menu covered shows again (most of it: the chosen item
        may change something there)."""
        before, (x, y, w, h) = self.shown

        def gone():
            now = self.d.screenshot()[y:y + h, x:x + w]
            return np.mean(np.all(now == before[y:y + h, x:x + w], axis=2)) > 0.9
        wait_for(gone, 30, "the menu to close")
