"""Where the controls are and what colour they have, in twips and &H00BBGGRR, as the windows
lay them out. A test finds a control here and clicks where a person would see it."""

# ---- windows, by title ------------------------------------------------------------
TITLE = r"^Tikko "                 # the title window (its title bar is never shown)
BOARD = r"^   Tikko$"
COLORS_SHAPES = r"^   Tikko     Colors & Shapes$"
CHALKBOARD = r"^   Tikko    ChalkBoard$"

BOARD_BACK = 0x008080FF
BOARD_DESIGN = (9540, 6510)        # the board occupies this much of its window

# ---- the title window ---------------------------------------------------------------
TITLE_PICTURE = (500, 400)         # pixels, drawn unscaled from the top-left corner
GOTO_TIKKO = (3690, 5970, 2355, 495)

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
