"""Small pixel drawings shown on the button faces, as rows of colour letters (see canvas.py)."""

LOCK_CLOSED = [
    "....kkkk....",
    "...kddddk...",
    "..kd....dk..",
    "..kd....dk..",
    "..kd....dk..",
    ".kkkkkkkkkk.",
    ".kYYYYYYYok.",
    ".kYYYkkYYok.",
    ".kYYYkkYYok.",
    ".kYYYYkYYok.",
    ".kYYYYYYYok.",
    ".kooooooook.",
    ".kkkkkkkkkk.",
]

LOCK_OPEN = [
    "........kkkk",
    ".......kddddk",
    "......kd....dk",
    "......kd....dk",
    "......kd.....",
    ".kkkkkkkkkk..",
    ".kYYYYYYYok..",
    ".kYYYkkYYok..",
    ".kYYYkkYYok..",
    ".kYYYYkYYok..",
    ".kYYYYYYYok..",
    ".kooooooook..",
    ".kkkkkkkkkk..",
]

FILES = [
    "...kkkkkk...",
    "...kwwwwkk..",
    ".kkkkkkwkwk.",
    ".kwwwwkkkkk.",
    ".kwddwwkwwk.",
    ".kwwwwwkwwk.",
    ".kwdddwkwwk.",
    ".kwwwwwkwwk.",
    ".kwddddkwwk.",
    ".kwwwwwkkkk.",
    ".kwdddwk....",
    ".kwwwwwk....",
    ".kkkkkkk....",
]

BIN = [
    "....kkkk....",
    ".kkkkkkkkkk.",
    ".kddddddddk.",
    ".kkkkkkkkkk.",
    "..kwdwdwdk..",
    "..kwdwdwdk..",
    "..kwdwdwdk..",
    "..kwdwdwdk..",
    "..kwdwdwdk..",
    "..kwdwdwdk..",
    "..kwdwdwdk..",
    "..kkkkkkkk..",
]

CHECKLIST = [
    "kkkkkkkkkkk.",
    "kwwwwwwwwwk.",
    "kwkkkwwwwwk.",
    "kwkgkwnnnwk.",
    "kwkkkwwwwwk.",
    "kwwwwwwwwwk.",
    "kwkkkwwwwwk.",
    "kwkwkwnnnwk.",
    "kwkkkwwwwwk.",
    "kwwwwwwwwwk.",
    "kkkkkkkkkkk.",
]

DOOR = [
    "kkkkkkkk....",
    "kwoooooko...",
    "kwookoooko..",
    "kwooooooko..",
    "kwooooooko..",
    "kwoooooYkoRR",
    "kwooooookRRR",
    "kwooooooko.R",
    "kwooooooko..",
    "kwooooooko..",
    "kwoooooko...",
    "kkkkkkkk....",
]

KEY = [
    "..kkk.......",
    ".kYYYk......",
    "kYYkYYk.....",
    "kYk.kYk.....",
    "kYYkYYkkkkkk",
    ".kYYYYYYYYYk",
    "..kkkkkkYkYk",
    ".......kkkkk",
]

DISK = [
    "kkkkkkkkkkk.",
    "knnwwwwwnnnk",
    "knnwwwwwnknk",
    "knnwwwwwnnnk",
    "knnnnnnnnnnk",
    "knnnnnnnnnnk",
    "knnsssssnnnk",
    "knnswwwsnnnk",
    "knnsssssnnnk",
    "knnsssssnnnk",
    "kkkkkkkkkkkk",
]

EYE = [
    "............",
    "....kkkk....",
    "..kkwwwwkk..",
    ".kwwwBBwwwk.",
    "kwwwBkkBwwwk",
    "kwwwBkkBwwwk",
    ".kwwwBBwwwk.",
    "..kkwwwwkk..",
    "....kkkk....",
]

CROSS = [
    "RR......RR",
    "RRR....RRR",
    ".RRR..RRR.",
    "..RRRRRR..",
    "...RRRR...",
    "..RRRRRR..",
    ".RRR..RRR.",
    "RRR....RRR",
    "RR......RR",
]

ARROW_DOWN = [
    "..kkk..",
    "..kBk..",
    "..kBk..",
    "kkkBkkk",
    ".kBBBk.",
    "..kBk..",
    "...k...",
]

ARROW_UP = list(reversed(ARROW_DOWN))

ARROW_RIGHT = [
    "...k...",
    "...kk..",
    "kkkkBk.",
    "kBBBBBk",
    "kkkkBk.",
    "...kk..",
    "...k...",
]

ARROW_LEFT = [row[::-1] for row in ARROW_RIGHT]

TRIANGLE_DOWN = [
    "kkkkkkk",
    ".kkkkk.",
    "..kkk..",
    "...k...",
]
