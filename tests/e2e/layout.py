"""Where the controls are and what colour they have, in twips and &H00BBGGRR, as the windows
lay them out. A test finds a control here and clicks where a person would see it."""

# ---- windows, by title ------------------------------------------------------------
TITLE = r"^Tikko "                 # the title window (its title bar is never shown)
BOARD = r"^   Tikko$"
COLORS_SHAPES = r"^   Tikko     Colors & Shapes$"
CHALKBOARD = r"^   Tikko    ChalkBoard$"
READ_ME = r"^Read Me$"
READ_ME_DONE = (720, 5460, 7785, 1155)   # its "Done" button

BOARD_BACK = 0x008080FF
BOARD_DESIGN = (9540, 6510)        # the board occupies this much of its window

# ---- the board's tiles: name, caption, left, top, colour, sound file, display text ---
TILE_SIZE = 615
_ROWS = [(1560, 1080, "ABCDEFGHI"), (2400, 1080, "JKLMNOPQR"), (3240, 1560, "STUVWXYZ")]
_CYCLE = [0x0000FF00, 0x0000FFFF, 0x00FFFF00, 0x000000FF, 0x00FF00FF]


def _tiles():
    tiles = []
    for top, first, letters in _ROWS:
        for i, letter in enumerate(letters):
            tiles.append((letter, letter, first + 840 * i, top, letter.lower() + ".WAV",
                          letter + " " + letter.lower()))
    for k in range(1, 11):
        tiles.append(("C%d" % k, str(k), 720 + 840 * (k - 1), 4080, "c%d.WAV" % k, str(k)))
    return [(name, caption, left, top, (0x0000FFFF if name == "C9" else _CYCLE[i % 5]), wav, text)
            for i, (name, caption, left, top, wav, text) in enumerate(tiles)]


TILES = {t[0]: t for t in _tiles()}


def tile_rect(name):
    _, _, left, top, _, _, _ = TILES[name]
    return (left, top, TILE_SIZE, TILE_SIZE)


LABEL1 = (4545, 4860)              # the large display: left edge fixed, sizes itself
LABEL1_HEIGHT = 825

# ---- the board's other controls ------------------------------------------------------
LABEL1_FONT = ("Arial", 48)        # Arial 36 pt, in pixels
COLORSHAPES = (1020, 5790, 3180, 525)
LABEL7 = (2745, 240, 1260, 825)    # "Start Music 1"
STOPMUSIC = (7065, 240, 1215, 825)
CHECK1 = (270, 720, 255, 255)      # the recorder switch
RECORDER_BAR = (4200, 90, 4710, 735)
GOODBYE = (7515, 5820, 1650, 435)
GOODBYE_BACK = 0x000000FF

# The board's menu bar, left to right as a person sees it (the "Path" menu never shows):
# name, number of items.
BOARD_MENUS = [("Volume", 2), ("Reorder", 3), ("Cursor", 2), ("Exit Program on/off ", 2),
               ("Menu", 2), ("Help", 2)]
LOCKED_BY_MENU_OFF = {"Volume", "Reorder", "Exit Program on/off ", "Help"}

# What the large display can say.
DISPLAY_TEXTS = ([t[6] for t in TILES.values()] + ["0", "oh oh", "Hi", "Music", "Stop", "Talk",
                                                   "Message", "Good Bye"])

# ---- Colors and Shapes ---------------------------------------------------------------
CS_BACK = 0x00000000
CS_COLOURS = {  # label: place, fill colour, picture colour part
    "Red": ((4500, 750, 1275, 435), 0x000000FF, "red"),
    "Green": ((4500, 1350, 1275, 435), 0x0000FF00, "green"),
    "Blue": ((4500, 1950, 1275, 465), 0x00FF0000, "blue"),
    "Orange": ((4500, 3300, 1275, 465), 0x000080FF, "org"),
}
CS_SHAPES = {
    "Square": (6660, 630, 1455, 375),
    "Circle": (6660, 1170, 1455, 375),
    "Star": (6750, 4980, 1365, 405),
    "Triangle": (6705, 3570, 1410, 405),
}
CS_DISPLAY = (1035, 360, 2310, 3975)   # the drawn shape's area
CS_PICTURE_AT = (810, 900)             # the shape picture's top-left corner
CS_GOTO_CHALKBOARD = (270, 4740, 3465, 645)
CS_GOTO_TIKKO = (270, 5580, 3480, 645)

# ---- ChalkBoard ---------------------------------------------------------------------
CB_BACK = 0x00000000
CB_FRAME_TOP = 4620
CB_RED = (1350, 4710, 555, 555)
CB_GREEN = (2610, 4710, 555, 555)
CB_LARGE = (2880, 4620 + 870, 1725, 615)    # inside the tool frame at 0,4620
CB_SMALL = (180, 4620 + 990, 870, 435)
CB_NEW = (6210, 4620 + 450, 1050, 1095)

# ---- the grown-up's letter recording (a window of its own in front of the board) --------
LETTERS = r"^Record the letters$"
LETTER_RECORD = (240, 2460, 1380, 540)    # Record, then Stop, then Again
LETTER_KEEP = (3240, 2460, 1380, 540)
LETTER_SKIP = (4740, 2460, 1380, 540)
LETTER_PROGRAM_VOICE = (240, 3120, 2880, 540)
LETTER_FINISH = (4740, 3120, 1380, 540)
# The Reorder menu while recording is allowed: its three items, "Record the letters…" and
# "Use the program's voice again".
REORDER_RECORDING_ITEMS = 5
