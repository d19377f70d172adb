"""Text-art sprites and a small deterministic PNG writer, shared by the
sprite and contact-sheet tools. Images are lists of rows of (r, g, b, a)."""

import os
import struct
import zlib

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art")


class ArtError(Exception):
    pass


def parse_colour(text):
    parts = [int(v) for v in text.split(",")]
    if len(parts) == 3:
        parts.append(255)
    if len(parts) != 4 or any(not 0 <= v <= 255 for v in parts):
        raise ArtError(f"bad colour {text!r}")
    return tuple(parts)


def load_palette(path=None):
    pal = {}
    with open(path or os.path.join(ART, "palette.txt"), encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            key, _, rest = line.partition("=")
            key = key.strip()
            if len(key) != 1:
                raise ArtError(f"palette.txt:{n}: key must be one character")
            pal[key] = parse_colour(rest.split()[0])
    return pal


def load_sprites(name, palette):
    """Reads art/<name>.txt. Returns [(sprite name, image)] in file order.

    A sprite is "sprite NAME" (optionally "WxH", default 16x16), any number of
    "use X = r,g,b" lines that add colours for this sprite only, then its rows.
    "sprite NAME = mirror OTHER" repeats an earlier sprite flipped left-right."""
    path = os.path.join(ART, name + ".txt")
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f]
    out, byname = [], {}
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip() or line.startswith("#"):
            continue
        t = line.split()
        if t[0] != "sprite":
            raise ArtError(f"{name}.txt:{i}: expected 'sprite', got {line!r}")
        sname = t[1]
        if len(t) >= 4 and t[2] == "=" and t[3] in ("mirror", "flip"):
            src = byname[t[4]]
            img = [row[::-1] for row in src] if t[3] == "mirror" else src[::-1]
            out.append((sname, img))
            byname[sname] = img
            continue
        w, h = (16, 16)
        if len(t) >= 3:
            w, h = (int(v) for v in t[2].split("x"))
        pal = dict(palette)
        while i < len(lines) and lines[i].startswith("use "):
            key, _, rest = lines[i][4:].partition("=")
            pal[key.strip()] = parse_colour(rest.split()[0])
            i += 1
        rows = lines[i:i + h]
        i += h
        if len(rows) != h or any(len(r) != w for r in rows):
            bad = [(n + 1, r) for n, r in enumerate(rows) if len(r) != w]
            raise ArtError(f"{name}.txt: sprite {sname} must be {w}x{h}; bad rows {bad}")
        img = []
        for n, r in enumerate(rows):
            try:
                img.append([pal[c] for c in r])
            except KeyError as e:
                raise ArtError(f"{name}.txt: sprite {sname} row {n + 1}: colour {e} not in the palette")
        out.append((sname, img))
        byname[sname] = img
    return out


def blank(w, h, colour=(0, 0, 0, 0)):
    return [[colour] * w for _ in range(h)]


def blit(dst, src, x0, y0, scale=1):
    """Alpha-composites src onto dst at (x0, y0), each pixel scale x scale."""
    for y, row in enumerate(src):
        for x, (r, g, b, a) in enumerate(row):
            if a == 0:
                continue
            for dy in range(scale):
                yy = y0 + y * scale + dy
                if not 0 <= yy < len(dst):
                    continue
                drow = dst[yy]
                for dx in range(scale):
                    xx = x0 + x * scale + dx
                    if 0 <= xx < len(drow):
                        if a == 255:
                            drow[xx] = (r, g, b, 255)
                        else:
                            R, G, B, A = drow[xx]
                            k = a / 255
                            drow[xx] = (round(r * k + R * (1 - k)), round(g * k + G * (1 - k)),
                                        round(b * k + B * (1 - k)), max(A, a))


def fill(dst, x0, y0, w, h, colour):
    blit(dst, [[colour] * w for _ in range(h)], x0, y0)


def tint(img, f):
    return [[(min(255, int(r * f[0])), min(255, int(g * f[1])), min(255, int(b * f[2])), a)
             for r, g, b, a in row] for row in img]


def rotate90(img):
    """A quarter turn clockwise."""
    h, w = len(img), len(img[0])
    return [[img[h - 1 - y][x] for y in range(h)] for x in range(w)]


def write_png(path, img):
    """RGBA, 8 bits, no ancillary chunks: the same image gives the same bytes."""
    h, w = len(img), len(img[0])
    raw = bytearray()
    for row in img:
        raw.append(0)
        for px in row:
            raw.extend(px)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
