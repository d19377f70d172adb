#!/usr/bin/python3
"""Turns the text-art sources in tools/sprites/art/ into the game's sprites.

    tools/sprites/build_sprites.py

art/palette.txt   the shared colours (one character each)
art/tiles.txt     the 21 cells of resources/sprites/tiles.png, left to right
art/player.txt    the 12 frames of player.png: rows down, up, left, right;
                  columns standing, step 1, step 2
                  leader.png: the same frames with the leader's red cap
                  (the hair of the head's top rows in the cap's colours)
art/plane.txt     plane.png
art/icon.txt      icon.png

The PNG files carry no time stamps or text chunks, so running the tool again
reproduces them byte for byte.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixelart as pa  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "resources", "sprites")

TILE_ORDER = ["wall", "floor", "start", "platform", "gate", "ticket-machine", "info", "train",
              "toilet", "rails", "stairs-up", "stairs-down", "lane-left", "lane-right",
              "poster-mountain", "poster-drink", "poster-map", "kiosk", "bus", "road", "bus-stop"]


def sheet(sprites, cols, cell):
    rows = (len(sprites) + cols - 1) // cols
    img = pa.blank(cols * cell[0], rows * cell[1])
    for i, (_, s) in enumerate(sprites):
        pa.blit(img, s, (i % cols) * cell[0], (i // cols) * cell[1])
    return img


# The leader wears a red cap over the traveller's hair, so the figure the
# player steers stands out from the followers and passers-by, who share the
# traveller's frames.
CAP_ROWS, BRIM_ROW = range(0, 4), 4
CAP, BRIM = (228, 59, 68, 255), (150, 34, 58, 255)


def leader_frames(player, pal):
    hair = tuple(pal["H"]) if len(pal["H"]) == 4 else tuple(pal["H"]) + (255,)
    out = []
    for name, img in player:
        frame = [list(row) for row in img]
        for y in list(CAP_ROWS) + [BRIM_ROW]:
            for x, px in enumerate(frame[y]):
                if tuple(px) == hair:
                    frame[y][x] = BRIM if y == BRIM_ROW else CAP
        out.append((name, frame))
    return out


def load_all():
    pal = pa.load_palette()
    tiles = pa.load_sprites("tiles", pal)
    names = [n for n, _ in tiles]
    if names != TILE_ORDER:
        raise pa.ArtError(f"tiles.txt must hold {TILE_ORDER}, holds {names}")
    player = pa.load_sprites("player", pal)
    if len(player) != 12:
        raise pa.ArtError(f"player.txt must hold 12 frames, holds {len(player)}")
    plane = pa.load_sprites("plane", pal)
    icon = pa.load_sprites("icon", pal)
    return tiles, player, leader_frames(player, pal), plane[0][1], icon[0][1]


def main():
    try:
        tiles, player, leader, plane, icon = load_all()
    except pa.ArtError as e:
        sys.exit(f"build_sprites: {e}")
    outputs = {
        "tiles.png": sheet(tiles, 21, (16, 16)),
        "player.png": sheet(player, 3, (16, 16)),
        "leader.png": sheet(leader, 3, (16, 16)),
        "plane.png": plane,
        "icon.png": icon,
    }
    for name, img in outputs.items():
        path = os.path.join(OUT, name)
        pa.write_png(path, img)
        print(f"wrote {os.path.relpath(path, ROOT)} ({len(img[0])}x{len(img)})")


if __name__ == "__main__":
    main()
