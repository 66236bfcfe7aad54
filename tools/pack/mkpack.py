#!/usr/bin/env python3
"""Writes the demo pack: the three documents and the art files.

Run from the top of the repository: tools/pack/mkpack.py [OUTDIR] (default pack/).
The files it writes are committed; this is how they were made.

Art is drawn as pixels two to a text cell (upper and lower half blocks) and
turned into the ANSI the viewer's interpreter understands: colour sequences
ESC[0;..m, cursor positioning ESC[r;cH, CR LF line ends, code page 437.
"""

import math
import os
import sys

ESC = "\x1b"
WIDTH = 79  # a line that fills column 80 would wrap before its CR LF

# Console colour numbers 0-15; ANSI colour digit for each of 0-7.
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE = range(8, 16)
ANSI_DIGIT = [0, 4, 2, 6, 1, 5, 3, 7]

GROUP = "Quality Of Rendition"
HIDDEN = ESC + "[0;30;40m"
BACK = ESC + "[250D"


def sgr(fg, bg):
    bold = "1;" if fg >= 8 else ""
    return "%s[0;%s3%d;4%dm" % (ESC, bold, ANSI_DIGIT[fg & 7], ANSI_DIGIT[bg])


class Cells:
    """Text cells of (glyph, foreground 0-15, background 0-7)."""

    def __init__(self, rows, width=WIDTH):
        self.width = width
        self.rows = [[(" ", GREY, BLACK)] * width for _ in range(rows)]

    def put(self, col, row, ch, fg, bg=BLACK):
        if 0 <= row < len(self.rows) and 0 <= col < self.width:
            self.rows[row][col] = (ch, fg, bg)

    def text(self, col, row, s, fg, bg=BLACK):
        for i, ch in enumerate(s):
            self.put(col + i, row, ch, fg, bg)

    def line(self, row):
        """One row as ANSI, trailing blanks on black dropped."""
        cells = self.rows[row]
        end = len(cells)
        while end and cells[end - 1][0] == " " and cells[end - 1][2] == BLACK:
            end -= 1
        out, cur = [], None
        for ch, fg, bg in cells[:end]:
            if ch == " ":
                fg = cur[0] if cur and cur[1] == bg else fg
            if (fg, bg) != cur:
                out.append(sgr(fg, bg))
                cur = (fg, bg)
            out.append(ch)
        return "".join(out)

    def ansi(self):
        return "".join(self.line(r) + ESC + "[0m\r\n" for r in range(len(self.rows)))


def from_pixels(pix):
    """Pixels (rows of colours 0-15, two pixel rows a text row) to cells."""
    rows = (len(pix) + 1) // 2
    cells = Cells(rows, len(pix[0]))
    for r in range(rows):
        top = pix[2 * r]
        low = pix[2 * r + 1] if 2 * r + 1 < len(pix) else [BLACK] * len(top)
        for c, (t, b) in enumerate(zip(top, low)):
            if t == b:
                cells.put(c, r, "█" if t else " ", t, BLACK)
            elif b < 8:
                cells.put(c, r, "▀", t, b)
            elif t < 8:
                cells.put(c, r, "▄", b, t)
            else:
                # Two bright halves: one must go dark; keep the one that
                # stands out from its neighbours.
                near = [pix[y][x] for y in (2 * r, 2 * r + 1) if y < len(pix)
                        for x in (c - 1, c + 1) if 0 <= x < len(top)]
                if near.count(t) > near.count(b):
                    cells.put(c, r, "▄", b, t & 7)
                else:
                    cells.put(c, r, "▀", t, b & 7)
    return cells


def canvas(height, width=WIDTH, colour=BLACK):
    return [[colour] * width for _ in range(height)]


def disc(pix, cx, cy, r, colour):
    for y in range(len(pix)):
        for x in range(len(pix[0])):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                pix[y][x] = colour


def rect(pix, x1, y1, x2, y2, colour):
    for y in range(max(0, y1), min(len(pix), y2 + 1)):
        for x in range(max(0, x1), min(len(pix[0]), x2 + 1)):
            pix[y][x] = colour


def noise(x, y, seed=7):
    """A fixed pseudo-random value 0..1 for a point (no random module)."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n & 0xFFFF) / 65535.0


def sign(cells, row, text):
    cells.text(WIDTH - len(text) - 1, row, text, DARK)


# --- Art -------------------------------------------------------------------


def city_at_night():
    h = 44
    pix = canvas(h)
    for y in range(h):
        for x in range(WIDTH):
            dusk = y > 20 or (y > 10 and noise(x, y, 4) < (y - 10) / 10)
            pix[y][x] = BLUE if dusk else BLACK
            if y < 24 and noise(x, y) > 0.985:
                pix[y][x] = WHITE if noise(y, x) > 0.5 else GREY
    disc(pix, 64, 7, 4, YELLOW)
    disc(pix, 66, 6, 3, BLACK)  # a crescent
    x = 0
    i = 0
    while x < WIDTH:
        w = 5 + int(noise(i, 3) * 7)
        top = 14 + int(noise(i, 5) * 14)
        colour = DARK if i % 2 else BLACK
        rect(pix, x, top, x + w - 1, 35, colour)
        for wy in range(top + 2, 34, 3):
            for wx in range(x + 1, min(x + w - 1, WIDTH), 2):
                if noise(wx, wy, i) > 0.45:
                    pix[wy][wx] = YELLOW if noise(wy, wx) > 0.3 else BROWN
        x += w + (1 if noise(i, 9) > 0.6 else 0)
        i += 1
    for y in range(36, h):  # the river mirrors the lights
        for x in range(WIDTH):
            above = pix[71 - y][x]
            lit = above in (YELLOW, BROWN) and noise(x, y) > 0.4
            pix[y][x] = BROWN if lit else (BLUE if (x + y) % 7 else LBLUE)
    cells = from_pixels(pix)
    sign(cells, 21, "af!qor")
    return cells


def sunset_harbour():
    h = 42
    pix = canvas(h)
    bands = [RED, RED, LRED, LRED, BROWN, YELLOW, YELLOW]
    for y in range(22):
        for x in range(WIDTH):
            pix[y][x] = bands[min(len(bands) - 1, y * len(bands) // 22)]
    disc(pix, 39, 22, 9, YELLOW)
    disc(pix, 39, 22, 6, WHITE)
    for y in range(22, h):
        for x in range(WIDTH):
            glint = abs(x - 39) < 12 - (y - 22) // 3 and noise(x, y) > 0.5
            pix[y][x] = YELLOW if glint else (BLUE if noise(x, y, 3) > 0.2 else CYAN)
    # a jetty and a boat
    rect(pix, 0, 24, 20, 25, BROWN)
    for px in range(2, 20, 6):
        rect(pix, px, 26, px, 30, BROWN)
    rect(pix, 55, 27, 66, 28, BLACK)
    rect(pix, 57, 26, 64, 26, BLACK)
    rect(pix, 60, 14, 60, 25, BLACK)
    for k in range(9):
        rect(pix, 61, 15 + k, 61 + k // 2, 15 + k, BLACK)
    cells = from_pixels(pix)
    sign(cells, 20, "af!qor")
    return cells


def moon_over_dunes():
    h = 44
    pix = canvas(h)
    for y in range(h):
        for x in range(WIDTH):
            if noise(x, y, 11) > 0.99 and y < 20:
                pix[y][x] = WHITE
    disc(pix, 22, 12, 8, WHITE)
    disc(pix, 19, 10, 2, GREY)
    disc(pix, 25, 15, 1, GREY)
    layers = [(24, 5, 0.11, DARK), (29, 4, 0.07, BROWN), (35, 3, 0.05, YELLOW)]
    for base, amp, freq, colour in layers:
        for x in range(WIDTH):
            top = int(base + amp * math.sin(x * freq + base))
            rect(pix, x, top, x, h - 1, colour)
    cells = from_pixels(pix)
    cells.text(48, 3, "the dunes at night", GREY)
    sign(cells, 21, "dw/qor")
    return cells


def oasis():
    h = 40
    pix = canvas(h, colour=CYAN)
    rect(pix, 0, 0, WIDTH - 1, 9, LCYAN)
    disc(pix, 66, 6, 4, YELLOW)
    for x in range(WIDTH):
        top = int(28 + 2 * math.sin(x * 0.09))
        rect(pix, x, top, x, h - 1, YELLOW)
    rect(pix, 30, 31, 50, 34, BLUE)
    rect(pix, 33, 30, 47, 35, BLUE)
    for y in range(10, 31):  # the palm's trunk leans a little
        x = 40 + (30 - y) // 5
        rect(pix, x, y, x + 1, y, BROWN)
    for k in range(-12, 13):
        for leaf in (0, 1):
            y = 10 + abs(k) // 3 + leaf
            pix[y][44 + k] = GREEN if leaf else LGREEN
    cells = from_pixels(pix)
    sign(cells, 19, "dw/qor")
    return cells


def long_climb():
    """Taller than either screen: it scrolls past."""
    h = 128
    pix = canvas(h)
    for y in range(h):
        for x in range(WIDTH):
            if y < 90:
                pix[y][x] = BLACK if y < 30 else (BLUE if y < 62 + 16 * noise(x, y, 9) else LBLUE)
                if y < 60 and noise(x, y, 5) > 0.985:
                    pix[y][x] = WHITE
            else:
                pix[y][x] = GREEN if noise(x, y) > 0.3 else LGREEN
    for y in range(8, 120):
        half = 4 + (y - 8) // 14
        rect(pix, 39 - half, y, 39 + half, y, GREY if y % 12 else DARK)
        if y % 6 == 2:
            for wx in range(39 - half + 2, 39 + half - 1, 3):
                pix[y][wx] = YELLOW
    rect(pix, 39, 0, 39, 8, RED)
    pix[0][39] = LRED
    cells = from_pixels(pix)
    for r, word in ((4, "up"), (20, "and up"), (36, "and up"), (56, "down here")):
        cells.text(6, r, word, WHITE)
    sign(cells, 63, "tq^qor")
    return cells


def vortex_logo():
    """Placed with cursor moves, not drawn row by row."""
    out = [HIDDEN + "Vortex Logo" + BACK + "\r\n", ESC + "[2J"]
    colours = [LMAGENTA, MAGENTA, LBLUE, BLUE, LCYAN, CYAN]
    for i in range(420):
        a = i * 0.11
        r = 0.8 + i * 0.027
        col = int(40 + 2.2 * r * math.cos(a))
        row = int(12 + r * math.sin(a))
        if 1 <= row <= 24 and 1 <= col <= 79:
            glyph = "█▓▒░"[min(3, i // 110)]
            out.append("%s[%d;%dH%s%s" % (ESC, row, col, sgr(colours[i // 12 % 6], BLACK), glyph))
    logo = [
        "█▀▀▀█ █▀▀▀█ █▀▀▀▄",
        "█   █ █   █ █▄▄▄▀",
        "█ ▄ █ █   █ █  ▀▄",
        "▀▀▀▀▀▄▀▀▀▀▀ ▀   ▀",
    ]
    for k, text in enumerate(logo):
        out.append("%s[%d;%dH%s%s" % (ESC, 10 + k, 32, sgr(WHITE, BLACK), text))
    out.append("%s[22;60H%sdv - qor 1193" % (ESC, sgr(DARK, BLACK)))
    out.append(ESC + "[0m" + ESC + "[24;1H")
    return "".join(out)


def gecko():
    h = 40
    pix = canvas(h, colour=BROWN)
    for y in range(h):
        for x in range(WIDTH):
            if noise(x, y, 2) > 0.8:
                pix[y][x] = RED
    # body, tail and head
    for x in range(14, 60):
        y = int(20 + 5 * math.sin((x - 14) * 0.12))
        t = 3 if x > 24 else 1 + (x - 14) // 5
        rect(pix, x, y - t, x, y + t, LGREEN)
        if (x // 3) % 2 and t > 1:
            pix[y][x] = GREEN
    disc(pix, 62, 18, 5, LGREEN)
    pix[16][64] = BLACK
    pix[16][63] = YELLOW
    for lx, ly, dx in ((30, 23, -1), (44, 15, 1), (52, 22, 1), (36, 14, -1)):
        for k in range(6):
            pix[ly + (k if ly > 18 else -k)][lx + dx * k // 2] = GREEN
    cells = from_pixels(pix)
    sign(cells, 19, "gk.qor")
    return cells


def art_file(cells, description=None):
    first = HIDDEN + description + BACK + "\r\n" if description else ""
    return first + cells.ansi()


# --- Documents -------------------------------------------------------------


def c(fg, bg=BLACK):
    return sgr(fg, bg)


def boxed(title, fg, width=77):
    inner = width - 2
    pad = inner - len(title) - 2
    left = pad // 2
    return [
        c(fg) + "╔" + "═" * inner + "╗",
        c(fg) + "║" + " " * (left + 1) + c(WHITE) + title + c(fg)
        + " " * (pad - left + 1) + "║",
        c(fg) + "╚" + "═" * inner + "╝",
    ]


def heading(text, fg=LCYAN):
    return [c(fg) + "■ " + c(WHITE) + text, c(DARK) + "─" * 77]


def para(text, fg=GREY, indent=2):
    words, lines, cur = text.split(), [], ""
    for w in words:
        if len(cur) + len(w) + 1 > 75 - indent:
            lines.append(cur)
            cur = w
        else:
            cur = (cur + " " + w).strip()
    lines.append(cur)
    return [c(fg) + " " * indent + line for line in lines]


def document(lines):
    return "".join(line + ESC + "[0m\r\n" for line in lines)


def news():
    out = boxed(GROUP + "  -  November 1993  -  QOR-1193", LBLUE)
    out += [""]
    out += heading("Welcome")
    out += para(
        "Welcome to the eleventh pack of the year. The nights are long, the "
        "modems are warm and our artists have been busy: seven new pieces "
        "from five of us this month, plus the usual ramblings from the staff.")
    out += [""]
    out += heading("In this pack")
    listing = [
        ("AF-CITY.QOR", "Amber Fox", "a city that never sleeps"),
        ("AF-SUN.QOR", "Amber Fox", "the harbour at dusk"),
        ("dw-moon.qor", "Dune Walker", "moonlight on the sand"),
        ("DW-OASIS.QOR", "Dune Walker", "a palm and its pool"),
        ("TQ-TOWER.QOR", "ToRQuE", "a tall one: let it scroll"),
        ("DV-LOGO.QOR", "Dr. Vortex", "our logo in a spin"),
        ("GK-GECKO.QOR", "Gecko", "the new member draws himself"),
    ]
    for name, who, what in listing:
        out.append(c(YELLOW) + "  " + name.ljust(14) + c(LCYAN) + who.ljust(14)
                   + c(GREY) + what)
    out += [""]
    out += heading("Comings and goings")
    out += para(
        "Please welcome Gecko, who sent us his first piece in September and "
        "has not stopped drawing since. Iron Gauge, Wrangler, JiNX, Zone 5 "
        "and Tin Moth Tango sit this month out; exams, a new job and one "
        "broken keyboard are to blame. They will be back next month.")
    out += [""]
    out += heading("Using the viewer")
    out += para(
        "Pick ANSi Viewer from the menu bar, choose an artist with the arrow "
        "keys and Enter, then a file. Any key pauses a file while it is drawn "
        "and Esc stops it. These documents stop at the end of every page: "
        "press a key for the next one. F1 shows the help screen. Options "
        "switches between 25 and 50 rows and saves your choice.")
    out += [""]
    out += heading("Requests")
    out += para(
        "Want your board in our next pack, or a logo of your own? Run the "
        "request form generator, answer its questions and send the file "
        "QOR_REQ.FRM to any of our distribution sites. Allow a month.")
    out += [""]
    out += heading("Greetings")
    out += para(
        "Hello to the crews at Pixel Foundry, Night Shift Artists and the "
        "Blue Lantern collective, and to every sysop who keeps a node up "
        "for us.", LGREEN)
    out += [""]
    out += [c(DARK) + "  " + "·" * 73]
    out += [c(GREY) + "  Next pack: " + c(WHITE) + "QOR-1293" + c(GREY)
            + ", December 1993.   See you then."]
    return document(out)


def members():
    out = boxed("QOR Member List  -  November 1993", LMAGENTA)
    out += [""]
    out.append(c(WHITE) + "  Handle".ljust(20) + "Does".ljust(24)
               + "Since".ljust(10) + "Home board")
    out.append(c(DARK) + "  " + "─" * 75)
    people = [
        ("Amber Fox", "ANSi, founder", "Mar 1991", "The Copper Kettle"),
        ("Dune Walker", "ANSi, ASCII", "Jun 1991", "Sandglass"),
        ("ToRQuE", "ANSi", "Jan 1992", "Gearbox Alley"),
        ("Dr. Vortex", "ANSi, logos", "Feb 1992", "The Spiral"),
        ("Iron Gauge", "ANSi", "Apr 1992", "Foundry Nine"),
        ("Wrangler", "ASCII", "Aug 1992", "Dry Creek"),
        ("JiNX", "ANSi", "Oct 1992", "Black Cat Cafe"),
        ("Zone 5", "ANSi, VGA", "Dec 1992", "Quiet Zone"),
        ("Tin Moth Tango", "ANSi", "May 1993", "Lamplight"),
        ("Gecko", "ANSi", "Sep 1993", "Warm Rock"),
    ]
    for handle, does, since, board in people:
        out.append(c(LCYAN) + "  " + handle.ljust(18) + c(GREY) + does.ljust(24)
                   + c(DARK) + since.ljust(10) + c(YELLOW) + board)
    out += [""]
    out.append(c(WHITE) + "  Staff")
    out.append(c(DARK) + "  " + "─" * 75)
    staff = [
        ("Quill", "viewer and tools"),
        ("Static Ray", "courier, packs the releases"),
        ("Morrow", "news editor"),
    ]
    for handle, does in staff:
        out.append(c(LGREEN) + "  " + handle.ljust(18) + c(GREY) + does)
    out += [""]
    out += para(
        "Want to join? Draw us something and upload it to the World HQ with "
        "a note; we answer every application within two weeks.", GREY)
    return document(out)


def sites():
    out = boxed("QOR Distribution Sites", LGREEN)
    out += [""]
    out.append(c(WHITE) + "  Board".ljust(24) + "Number".ljust(16)
               + "Sysop".ljust(16) + "Status")
    out.append(c(DARK) + "  " + "─" * 75)
    boards = [
        ("The Copper Kettle", "555-0142", "Amber Fox", "World HQ", YELLOW),
        ("Sandglass", "555-0187", "Dune Walker", "Member board", LCYAN),
        ("Gearbox Alley", "555-0113", "ToRQuE", "Member board", LCYAN),
        ("The Spiral", "555-0166", "Dr. Vortex", "Member board", LCYAN),
        ("Harbour Lights", "555-0121", "Bosun", "Distro site", GREY),
        ("Northern Reach", "555-0190", "Frostbyte", "Distro site", GREY),
        ("Midnight Oil", "555-0158", "Lantern Jack", "Distro site", GREY),
        ("The Long Wire", "555-0134", "Telegraph", "Distro site", GREY),
        ("Pixel Pond", "555-0177", "Heron", "Distro site", GREY),
        ("Warm Rock", "555-0109", "Gecko", "Member board", LCYAN),
    ]
    for name, number, sysop, status, colour in boards:
        out.append(c(WHITE) + "  " + name.ljust(22) + c(GREY) + number.ljust(16)
                   + c(LGREEN) + sysop.ljust(16) + c(colour) + status)
    out += [""]
    out += para(
        "Every site gets each pack on the first weekend of the month. To "
        "become a distribution site, leave a message to Static Ray on the "
        "World HQ.", GREY)
    return document(out)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "pack"
    os.makedirs(outdir, exist_ok=True)
    files = {
        "QOR-1193.NFO": news(),
        "QOR-1193.MEM": members(),
        "QOR-1193.SIT": sites(),
        "AF-CITY.QOR": art_file(city_at_night(), "City at Night"),
        "AF-SUN.QOR": art_file(sunset_harbour()),
        "dw-moon.qor": art_file(moon_over_dunes(), "Moon over the Dunes"),
        "DW-OASIS.QOR": art_file(oasis(), "Oasis"),
        "TQ-TOWER.QOR": art_file(long_climb(), "The Long Climb"),
        "DV-LOGO.QOR": vortex_logo(),
        "GK-GECKO.QOR": art_file(gecko()),
    }
    for name, text in files.items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(text.encode("cp437"))


if __name__ == "__main__":
    main()
