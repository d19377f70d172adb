#!/usr/bin/python3
"""Draws docs/art/sheet.png, the contact sheet of the game's art.

    tools/sprites/contact_sheet.py

It reads the built files (resources/sprites/*.png are re-made from the art
sources in memory, the fonts are the committed TTFs, rendered through
FreeType by tools/fonts/ftrender.c) and shows: every tile, the player frames
with the follower tints, the plane and the icon at 4x, a 320x180 screen of a
small station mocked up from the tiles at 2x, and both fonts with Latin,
Swedish and Japanese text. Output is byte for byte the same on every run.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import pixelart as pa  # noqa: E402
import build_sprites  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
FONTS = os.path.join(ROOT, "resources", "text", "fonts")

BG = (24, 20, 37, 255)
WHITE = (255, 255, 255, 255)
DIM = (139, 155, 180, 255)
ACCENT = (254, 174, 52, 255)
GREEN = (99, 199, 77, 255)
CYAN = (44, 232, 245, 255)
RED = (228, 59, 68, 255)
LINE = (58, 68, 102, 255)
PANEL = (24, 20, 37, 230)

FOLLOWER_TINTS = [(1.0, 1.0, 1.0), (1.0, 0.75, 0.55), (0.7, 0.95, 0.75), (0.8, 0.7, 1.0), (1.0, 0.95, 0.55)]
CROWD_TINTS = [(0.75, 0.75, 0.8), (0.7, 0.8, 0.75), (0.8, 0.72, 0.72), (0.78, 0.78, 0.7)]


class Text:
    """Renders text with the game's fonts through FreeType."""

    def __init__(self, tmp):
        self.exe = os.path.join(tmp, "ftrender")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "freetype2"],
                               check=True, capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O2", "-o", self.exe, os.path.join(ROOT, "tools", "fonts", "ftrender.c")] + flags,
                       check=True)

    def mask(self, text, px):
        font = os.path.join(FONTS, f"PixelMplus{px}-Regular.ttf")
        res = subprocess.run([self.exe, font, str(px)], input=(text + "\n").encode(), capture_output=True, check=True)
        if res.stderr:
            sys.stderr.write(res.stderr.decode())
        out = res.stdout
        nl = out.index(b"\n")
        w, h, mixed = map(int, out[:nl].split())
        if mixed:
            sys.exit(f"contact_sheet: {mixed} blurred pixels in {text!r} at {px} px")
        data = out[nl + 1:nl + 1 + w * h]
        return [[data[y * w + x] for x in range(w)] for y in range(h)]

    def draw(self, dst, text, x, y, colour, px=10, scale=1):
        m = self.mask(text, px)
        img = [[colour if v else (0, 0, 0, 0) for v in row] for row in m]
        pa.blit(dst, img, x, y, scale)
        return len(m[0]) * scale


def scaled_box(dst, x, y, w, h, colour):
    pa.fill(dst, x, y, w, h, colour)


def mock_station(tiles, player, txt):
    """A 320x180 screen of a small station, drawn the way the level scene does."""
    t = dict(tiles)
    cell = {"#": "wall", ".": "floor", "S": "start", "P": "platform", "G": "gate", "T": "ticket-machine",
            "i": "info", "W": "toilet", "U": "stairs-up", "D": "stairs-down", "<": "lane-left",
            ">": "lane-right", "K": "kiosk", "1": "poster-mountain", "2": "poster-drink", "3": "poster-map",
            "=": "rails", "-": "road"}
    grid = [
        "##1######2#####3####",
        "#K..i...W.....TT..U#",
        "#.S.....<<<<<<.....#",
        "#.......>>>>>>.....#",
        "######GGGGG###2#####",
        "#.................D#",
        "#PPPPPPPPPPPPPPPPPP#",
        "====================",
        "####################",
        "#PPPP..............#",
        "--------------------",
    ]
    scr = pa.blank(320, 180, BG)
    for y, row in enumerate(grid):
        for x, ch in enumerate(row):
            pa.blit(scr, t[cell[ch]], x * 16, y * 16 - 4)
    oy = -4
    # A train standing at the platform, three cars per group; a bus at the stop.
    for i in range(8):
        pa.blit(scr, t["train"], 16 + i * 16, 7 * 16 + oy)
    pa.blit(scr, t["bus-stop"], 3 * 16, 9 * 16 + oy)
    pa.blit(scr, t["bus"], 5 * 16, 10 * 16 + oy)
    # Door marks along the platform, the blinking edge light by the next train.
    for x in range(1, 9):
        for j in range(4):
            pa.fill(scr, x * 16 + 4 * j + 2, 6 * 16 + oy + 10, 2, 3, (255, 255, 255, 200))
    for dx in (2, 11):
        pa.fill(scr, 12 * 16 + dx, 6 * 16 + oy + 13, 3, 2, ACCENT)
    # Headlight of an approaching train on the far end of the track.
    pa.fill(scr, 224 - 48, 7 * 16 + oy + 4, 48, 8, (196, 184, 138, 196))
    pa.blit(scr, t["train"], 10 * 16, 7 * 16 + oy)
    # The party walking to the train, and a few people in the concourse.
    frames = [[player[r * 3 + c][1] for c in range(3)] for r in range(4)]
    for i, (x, y, row, col) in enumerate([(150, 84, 2, 1), (166, 84, 2, 2), (182, 84, 2, 1), (198, 84, 2, 2),
                                          (214, 84, 2, 0)]):
        pa.blit(scr, pa.tint(frames[row][col], FOLLOWER_TINTS[i]), x, y + oy)
    for i, (x, y, row, col) in enumerate([(56, 36, 0, 1), (120, 26, 3, 2), (250, 38, 1, 1), (40, 84, 0, 0),
                                          (92, 20, 2, 0)]):
        pa.blit(scr, pa.tint(frames[row][col], CROWD_TINTS[i % 4]), x, y + oy)
    # HUD: a clock and wallet panel and an info line, as the game lays them out.
    pa.fill(scr, 0, 0, 320, 14, PANEL)
    pa.fill(scr, 0, 14, 320, 1, LINE)
    x = 4 + txt.draw(scr, "09:41", 4, 2, WHITE)
    x += 8 + txt.draw(scr, "¥1,240", x + 8, 2, ACCENT)
    x += 8 + txt.draw(scr, "電池 82%", x + 8, 2, GREEN)
    txt.draw(scr, "★★☆", 280, 2, ACCENT)
    pa.fill(scr, 120, 146, 196, 30, PANEL)
    pa.fill(scr, 120, 146, 196, 2, ACCENT)
    x = 126 + txt.draw(scr, "3番線", 126, 150, ACCENT, px=12)
    x += 6 + txt.draw(scr, "新宿", x + 6, 150, DIM, px=12)
    txt.draw(scr, "行き", x + 6, 150, ACCENT, px=12)
    txt.draw(scr, "▶ Spår 3 mot Shinjuku ✓", 126, 163, WHITE)
    return scr


def main():
    tiles, player, plane, icon = build_sprites.load_all()
    with tempfile.TemporaryDirectory() as tmp:
        txt = Text(tmp)
        W, H = 1328, 1040
        img = pa.blank(W, H, BG)
        txt.draw(img, "Ekiroam — art sheet", 16, 12, ACCENT, px=12, scale=2)
        txt.draw(img, "tools/sprites/contact_sheet.py: tiles, player, plane and icon at 4×, a station at 2×, fonts at 2×",
                 16, 44, DIM)

        # Tiles at 4x, 11 to a row, each with its number and name.
        for i, (name, s) in enumerate(tiles):
            x, y = 16 + (i % 11) * 118, 68 + (i // 11) * 96
            pa.fill(img, x - 2, y - 2, 68, 68, LINE)
            pa.blit(img, s, x, y, 4)
            txt.draw(img, f"{i} {name}", x, y + 68, WHITE if i % 2 == 0 else DIM)

        # Player frames at 4x, then the five party tints walking.
        y0 = 272
        txt.draw(img, "player.png", 16, y0, ACCENT)
        for n, (_, s) in enumerate(player):
            r, c = divmod(n, 3)
            x, y = 16 + c * 72, y0 + 18 + r * 72
            pa.fill(img, x - 2, y - 2, 68, 68, (74, 84, 120, 255))
            pa.blit(img, s, x, y, 4)
        txt.draw(img, "follower tints", 248, y0, ACCENT)
        for i, tnt in enumerate(FOLLOWER_TINTS):
            for c in range(3):
                x, y = 248 + c * 68, y0 + 18 + i * 58
                pa.fill(img, x - 2, y - 2, 52, 52, (74, 84, 120, 255))
                pa.blit(img, pa.tint(player[9 + c][1] if i % 2 else player[c][1], tnt), x + 6, y + 6, 2)
        txt.draw(img, "crowd tints", 460, y0, ACCENT)
        for i, tnt in enumerate(CROWD_TINTS):
            x, y = 460, y0 + 18 + i * 58
            pa.fill(img, x - 2, y - 2, 52, 52, (74, 84, 120, 255))
            pa.blit(img, pa.tint(player[6][1], tnt), x + 6, y + 6, 2)

        txt.draw(img, "plane.png", 540, y0, ACCENT)
        sky = [[(30 + 200 * i // 11, 32 + 88 * i // 11, 80 - 10 * i // 11, 255)] * 144 for i in range(12) for _ in range(7)]
        pa.blit(img, sky, 540, y0 + 18)
        pa.blit(img, plane, 548, y0 + 26, 4)
        txt.draw(img, "icon.png", 540, y0 + 112, ACCENT)
        pa.blit(img, icon, 540, y0 + 130, 4)
        pa.blit(img, icon, 680, y0 + 130)
        txt.draw(img, "tiles.png at 1×", 720, y0, ACCENT)
        for i, (_, s) in enumerate(tiles):
            pa.blit(img, s, 720 + (i % 7) * 16, y0 + 18 + (i // 7) * 16)
        txt.draw(img, "rails and train turned", 720, y0 + 80, ACCENT)
        for k in range(3):
            pa.blit(img, pa.rotate90(dict(tiles)["rails"]), 720, y0 + 98 + k * 16)
            pa.blit(img, pa.rotate90(dict(tiles)["train"]), 720, y0 + 98 + k * 16)
            pa.blit(img, pa.rotate90(dict(tiles)["road"]), 752, y0 + 98 + k * 16)
        pa.blit(img, pa.rotate90(dict(tiles)["bus"]), 752, y0 + 114)

        # A screen of the game, 2x.
        y1 = 604
        txt.draw(img, "a station made of the tiles (320×180 at 2×)", 16, y1, ACCENT)
        pa.blit(img, mock_station(tiles, player, txt), 16, y1 + 18, 2)

        # Font samples, 2x.
        x1 = 680
        samples = [
            ("The quick brown fox jumps over the lazy dog.", WHITE),
            ("Tåget mot Shinjuku går från spår 3 – nu!", WHITE),
            ("Åäö ÅÄÖ é ¥1,200 €5 ★★☆ ●○ ←→ ▶ ✓ × ·", ACCENT),
            ("東京駅・新宿駅　乗り換え　きっぷうりば", CYAN),
            ("まもなく３番線に電車がまいります。々ー", GREEN),
        ]
        y = y1
        for px in (10, 12):
            txt.draw(img, f"PixelMplus{px}-Regular.ttf at {px} px, 2×", x1, y, ACCENT)
            y += 18
            for s, col in samples:
                txt.draw(img, s, x1, y, col, px=px, scale=2)
                y += (px + 3) * 2
            y += 8
        txt.draw(img, "at 1×: Spår 3 → Shinjuku 新宿行き ✓  |  Biljettspärr ▶ 改札口 ¥170", x1, y, WHITE)
        txt.draw(img, "at 1×: Spår 3 → Shinjuku 新宿行き ✓  |  Biljettspärr ▶ 改札口 ¥170", x1, y + 14, WHITE, px=12)

        out = os.path.join(ROOT, "docs", "art", "sheet.png")
        pa.write_png(out, img)
        print(f"wrote {os.path.relpath(out, ROOT)} ({W}x{H})")


if __name__ == "__main__":
    main()
