#!/usr/bin/python3
"""Builds the game's two pixel fonts from Debian's M+ bitmap fonts.

    tools/fonts/build_fonts.py            build, then verify
    tools/fonts/build_fonts.py --check    only verify the committed fonts

Sources (package xfonts-mplus, converted with pcf2bdf): the Latin-1 faces
mplus_f10r / mplus_f12r, the JIS X 0208 faces mplus_j10r / mplus_j12r, the euro
sign from mplus_f10r-euro / mplus_f12r-euro, and the hand-drawn glyphs of
extra_glyphs.txt for what the sources lack.

Every glyph becomes a TrueType outline made of one square per pixel (runs
merged into rectangles). unitsPerEm is 100 units per pixel at the font's own
size, so at 10 px (12 px) every edge falls on the pixel grid and FreeType
renders the bitmaps exactly, in monochrome as well as anti-aliased.

Output: resources/text/fonts/PixelMplus10-Regular.ttf, PixelMplus12-Regular.ttf
and the M+ licence beside them. The output depends only on the source fonts
and this folder (no time stamps), so a rebuild reproduces the files byte for
byte.

Verification (also with --check): every glyph renders crisp through FreeType
(tools/fonts/ftrender.c, compiled on the fly), and every character of every
JSON file under resources/, of the string literals under src/ and of the list
REQUIRED has a glyph in both fonts. Missing characters are listed and the
tool exits with status 1.
"""

import glob
import gzip
import json
import os
import re
import subprocess
import sys
import tempfile

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "resources", "text", "fonts")
MISC = "/usr/share/fonts/X11/misc"
UNITS = 10  # font units per pixel: small enough that every outline step fits in a byte

# size -> (ascent, descent) of the line box in pixels; the JIS faces' own box.
SIZES = {10: (9, 2), 12: (11, 2)}

# Characters the game draws whatever the data says (symbols of the HUD,
# menus and results, and the Swedish letters).
REQUIRED = (
    "▶✓★☆●○←→↑↓¥円·×åäöÅÄÖéÉüÜ・々ー–—€…♪■□▲▼※「」、。！？（）‘’“”„•"
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~°%"
)

# Characters that take the glyph of another one.
ALIASES = {
    0xFF5E: 0x301C,  # fullwidth tilde -> wave dash
    0x2015: 0x2014,  # horizontal bar -> em dash
    0x2714: 0x2713,  # heavy check mark -> check mark
    0x2715: 0x2717,  # multiplication x / heavy ballot x -> ballot x
    0x2716: 0x2717,
    0x2264: 0x2266,  # less-than or equal -> the JIS form with a double bar
    0x2265: 0x2267,
}

LICENCE = """PixelMplus10-Regular.ttf and PixelMplus12-Regular.ttf are built by
tools/fonts/build_fonts.py from the M+ BITMAP FONTS (Debian package
xfonts-mplus, by 森下浩司 / COZ), with a few glyphs added in the same style.
The licence of the M+ bitmap fonts:

These fonts are free software.
Unlimited permission is granted to use, copy, and distribute it, with
or without modification, either commercially and noncommercially.
THESE FONTS ARE PROVIDED "AS IS" WITHOUT WARRANTY.

(In Japanese)
これらのフォントはフリー（自由な）ソフトウエアです。
あらゆる改変の有無に関わらず、また商業的な利用であっても、自由にご利用、
複製、再配布することができますが、全て無保証とさせていただきます。
"""


def read_bdf(pcf_name, tmp):
    """Returns {encoding: (advance, set of (x, y) pixels, y up from baseline)}."""
    src = os.path.join(MISC, pcf_name)
    bdf = os.path.join(tmp, pcf_name + ".bdf")
    subprocess.run(["pcf2bdf", "-o", bdf, src], check=True)
    glyphs = {}
    enc = adv = bbx = None
    rows = None
    with open(bdf, encoding="latin-1") as f:
        for line in f:
            t = line.split()
            if not t:
                continue
            if t[0] == "ENCODING":
                enc = int(t[1])
            elif t[0] == "DWIDTH":
                adv = int(t[1])
            elif t[0] == "BBX":
                bbx = tuple(int(v) for v in t[1:5])
            elif t[0] == "BITMAP":
                rows = []
            elif t[0] == "ENDCHAR":
                w, h, xo, yo = bbx
                px = set()
                for i, hexrow in enumerate(rows):
                    bits = int(hexrow, 16)
                    nbits = len(hexrow) * 4
                    for x in range(w):
                        if bits >> (nbits - 1 - x) & 1:
                            px.add((xo + x, yo + h - 1 - i))
                glyphs[enc] = (adv, px)
                rows = None
            elif rows is not None:
                rows.append(t[0])
    return glyphs


def jis_to_unicode(code):
    try:
        s = bytes([(code >> 8) | 0x80, (code & 0xFF) | 0x80]).decode("euc_jp")
    except UnicodeDecodeError:
        return None
    return ord(s) if len(s) == 1 else None


def read_extra(size):
    asc, desc = SIZES[size]
    glyphs = {}
    with open(os.path.join(HERE, "extra_glyphs.txt"), encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f]
    i = 0
    while i < len(lines):
        t = lines[i].split()
        i += 1
        if not t or t[0] != "glyph":
            continue
        gsize, cp = int(t[1]), int(t[2][2:], 16)
        n = sum(SIZES[gsize])
        rows = lines[i:i + n]
        i += n
        if gsize != size:
            continue
        if any(len(r) != len(rows[0]) or set(r) - set("#.") for r in rows) or len(rows) != asc + desc:
            sys.exit(f"extra_glyphs.txt: glyph {size} U+{cp:04X} is not a clean {asc + desc}-row block")
        px = {(x, asc - 1 - y) for y, r in enumerate(rows) for x, c in enumerate(r) if c == "#"}
        glyphs[cp] = (len(rows[0]), px)
    return glyphs


def collect(size, tmp):
    """Unicode code point -> (advance, pixels), Latin face first."""
    out = {}
    latin = read_bdf(f"mplus_f{size}r.pcf.gz", tmp)
    for enc, g in latin.items():
        if 0x20 <= enc <= 0x7E or 0xA0 <= enc <= 0xFF:
            out[enc] = g
    euro = read_bdf(f"mplus_f{size}r-euro.pcf.gz", tmp)
    out[0x20AC] = euro[0xA4]
    jis = read_bdf(f"mplus_j{size}r.pcf.gz", tmp)
    for code in sorted(jis):
        cp = jis_to_unicode(code)
        if cp is not None and cp not in out:
            out[cp] = jis[code]
    for cp, g in read_extra(size).items():
        out[cp] = g
    for cp, target in ALIASES.items():
        if cp not in out and target in out:
            out[cp] = out[target]
    out.setdefault(0x20, (size // 2, set()))
    out.setdefault(0x3000, (size, set()))  # ideographic space
    return out


def rectangles(pixels):
    """Pixels -> rectangles (x0, y0, x1, y1): row runs, stacked when equal."""
    runs = {}
    for y in sorted({p[1] for p in pixels}):
        xs = sorted(x for x, yy in pixels if yy == y)
        start = prev = None
        for x in xs + [None]:
            if start is None:
                start = prev = x
            elif x is not None and x == prev + 1:
                prev = x
            else:
                runs.setdefault(y, []).append((start, prev + 1))
                start = prev = x
    rects = []
    open_ = {}  # (x0, x1) -> [y0, y1]
    for y in sorted(runs):
        now = {}
        for r in runs[y]:
            if r in open_ and open_[r][1] == y:
                now[r] = [open_[r][0], y + 1]
            else:
                now[r] = [y, y + 1]
        for r, (y0, y1) in open_.items():
            if r not in now or now[r][0] != y0:
                rects.append((r[0], y0, r[1], y1))
        open_ = now
    for r, (y0, y1) in open_.items():
        rects.append((r[0], y0, r[1], y1))
    return sorted(rects)


def contours(pixels):
    """Pixels -> closed outlines along the ink's border, clockwise around ink
    and counter-clockwise around holes (y up), corners only. Fewer points
    than one square per pixel run, and the same area under any fill rule."""
    out_edges = {}
    for x, y in pixels:
        for (a, b), nb in ((((x, y), (x, y + 1)), (x - 1, y)),          # left side, going up
                           (((x, y + 1), (x + 1, y + 1)), (x, y + 1)),  # top, going right
                           (((x + 1, y + 1), (x + 1, y)), (x + 1, y)),  # right side, going down
                           (((x + 1, y), (x, y)), (x, y - 1))):         # bottom, going left
            if nb not in pixels:
                out_edges.setdefault(a, []).append(b)
    loops = []
    for start in sorted(out_edges):
        while out_edges.get(start):
            loop = [start]
            prev, cur = start, out_edges[start].pop(0)
            while cur != start:
                loop.append(cur)
                nxt = out_edges[cur]
                if len(nxt) > 1:
                    # Where two pixels touch only at a corner, turn right to
                    # keep to the pixel we came along.
                    dx, dy = cur[0] - prev[0], cur[1] - prev[1]
                    right = (cur[0] + dy, cur[1] - dx)
                    pick = right if right in nxt else nxt[0]
                    nxt.remove(pick)
                else:
                    pick = nxt.pop()
                prev, cur = cur, pick
            # Keep the corners only.
            pts = [p for i, p in enumerate(loop)
                   if (loop[i - 1][0] - p[0]) * (loop[(i + 1) % len(loop)][1] - p[1]) !=
                   (loop[i - 1][1] - p[1]) * (loop[(i + 1) % len(loop)][0] - p[0])]
            loops.append(pts)
    return loops


def build(size, tmp):
    asc, desc = SIZES[size]
    glyphs = collect(size, tmp)
    cps = sorted(glyphs)
    order = [".notdef"] + [f"uni{cp:04X}" for cp in cps]
    cmap = {cp: f"uni{cp:04X}" for cp in cps}

    def outline(pixels):
        pen = TTGlyphPen(None)
        for loop in contours(set(pixels)):
            pen.moveTo((loop[0][0] * UNITS, loop[0][1] * UNITS))
            for x, y in loop[1:]:
                pen.lineTo((x * UNITS, y * UNITS))
            pen.closePath()
        return pen.glyph()

    half = size // 2
    notdef = {(x, y) for x in range(half - 1) for y in range(asc - 1) if x in (0, half - 2) or y in (0, asc - 2)}
    glyf = {".notdef": outline(notdef)}
    glyf[".notdef"].program = ttProgram.Program()
    glyf[".notdef"].program.fromBytecode(b"\xb0\x00\x21")  # PUSHB[0] 0, POP
    metrics = {".notdef": (half * UNITS, 0)}
    for cp in cps:
        adv, px = glyphs[cp]
        name = cmap[cp]
        glyf[name] = outline(px)
        metrics[name] = (adv * UNITS, min((x for x, _ in px), default=0) * UNITS)

    fb = FontBuilder(size * UNITS, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyf)
    fb.setupHorizontalMetrics(metrics)
    # Some bytecode must exist (a prep program and the notdef glyph's), or
    # FreeType takes the font for unhinted and runs its auto-hinter, which
    # moves pixel rows. Both programs do nothing.
    prep = newTable("prep")
    prep.program = ttProgram.Program()
    prep.program.fromBytecode(b"\xb0\x00\x21")
    fb.font["prep"] = prep
    fb.font["maxp"].maxSizeOfInstructions = 3
    fb.setupHorizontalHeader(ascent=asc * UNITS, descent=-desc * UNITS, lineGap=0)
    family = f"PixelMplus{size}"
    fb.setupNameTable({
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{family}-Regular ekiroam",
        "fullName": f"{family} Regular",
        "psName": f"{family}-Regular",
        "version": "Version 1.000",
        "copyright": "M+ BITMAP FONTS by COZ; converted for Ekiroam",
        "licenseDescription": "Unlimited permission is granted to use, copy, and distribute it, "
                              "with or without modification, either commercially and noncommercially.",
    })
    fb.setupOS2(sTypoAscender=asc * UNITS, sTypoDescender=-desc * UNITS, sTypoLineGap=0,
                usWinAscent=asc * UNITS, usWinDescent=desc * UNITS,
                sxHeight=(asc // 2 + 1) * UNITS, sCapHeight=(asc - 1) * UNITS,
                achVendID="EKRM", fsType=0, usWeightClass=400)
    fb.setupPost(isFixedPitch=0, underlinePosition=-UNITS, underlineThickness=UNITS)
    fb.setupHead(unitsPerEm=size * UNITS, created=0, modified=0, fontRevision=1.0, lowestRecPPEM=size)
    # Grid-fit nothing and smooth nothing: the outlines already are pixels.
    gasp = newTable("gasp")
    gasp.version = 1
    gasp.gaspRange = {0xFFFF: 0}
    fb.font["gasp"] = gasp
    path = os.path.join(OUT, f"PixelMplus{size}-Regular.ttf")
    fb.save(path)
    return path, len(cps)


def needed_characters():
    chars = set(REQUIRED)

    def walk(v):
        if isinstance(v, str):
            chars.update(v)
        elif isinstance(v, list):
            for x in v:
                walk(x)
        elif isinstance(v, dict):
            for k, x in v.items():
                chars.update(k)
                walk(x)

    for path in sorted(glob.glob(os.path.join(ROOT, "resources", "**", "*.json"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            try:
                walk(json.load(f))
            except ValueError:
                chars.update(f.read())  # lenient files: every character counts
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for path in sorted(glob.glob(os.path.join(ROOT, "src", "**", "*.[ch]pp"), recursive=True)):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                for m in literal.finditer(line):
                    chars.update(c for c in m.group(1) if ord(c) > 0x7E)
    return {c for c in chars if ord(c) >= 0x20 and c not in "\u200b\ufeff"}


def ftrender(tmp):
    exe = os.path.join(tmp, "ftrender")
    if not os.path.exists(exe):
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "freetype2"],
                               check=True, capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O2", "-o", exe, os.path.join(HERE, "ftrender.c")] + flags, check=True)
    return exe


def verify(tmp):
    from fontTools.ttLib import TTFont
    need = needed_characters()
    ok = True
    exe = ftrender(tmp)
    for size in SIZES:
        path = os.path.join(OUT, f"PixelMplus{size}-Regular.ttf")
        font = TTFont(path)
        cmap = font.getBestCmap()
        missing = sorted(c for c in need if ord(c) not in cmap)
        if missing:
            ok = False
            print(f"{os.path.basename(path)}: no glyph for " +
                  " ".join(f"U+{ord(c):04X} {c!r}" for c in missing))
        # Render every mapped character through FreeType, 64 to a line.
        cps = sorted(cmap)
        text = "".join(chr(c) for c in cps if c >= 0x20 and chr(c) not in "\n\r\x85\u2028\u2029")
        lines = [text[i:i + 64] for i in range(0, len(text), 64)]
        res = subprocess.run([exe, path, str(size)], input="\n".join(lines).encode() + b"\n",
                             capture_output=True, check=True)
        out, mixed, pos, wrong = res.stdout, 0, 0, set()
        source = collect(size, tmp)
        asc, _ = SIZES[size]
        for line in lines:
            nl = out.index(b"\n", pos)
            w, h, m = map(int, out[pos:nl].split())
            mixed += m
            got = out[nl + 1:nl + 1 + w * h]
            pos = nl + 1 + w * h
            # The rendered line must be exactly the source bitmaps side by side.
            want = bytearray(w * h)
            pen = 0
            for ch in line:
                adv, px = source[ord(ch)]
                for x, y in px:
                    X, Y = pen + x, asc - 1 - y
                    if 0 <= X < w and 0 <= Y < h:
                        want[Y * w + X] = 255
                pen += adv
            if bytes(want) != got:
                wrong.add(line)
        if wrong:
            ok = False
            print(f"{os.path.basename(path)}: FreeType output differs from the bitmaps in {len(wrong)} lines")
        if mixed:
            ok = False
            print(f"{os.path.basename(path)}: {mixed} pixels do not render crisp at {size} px")
        print(f"{os.path.basename(path)}: {len(cmap)} characters, {len(need)} needed by the game, "
              f"{len(missing)} missing, {mixed} blurred pixels")
    return ok


def main():
    check_only = "--check" in sys.argv[1:]
    with tempfile.TemporaryDirectory() as tmp:
        if not check_only:
            os.makedirs(OUT, exist_ok=True)
            for size in SIZES:
                path, n = build(size, tmp)
                print(f"wrote {os.path.relpath(path, ROOT)} ({n} characters, {os.path.getsize(path)} bytes)")
            with open(os.path.join(OUT, "LICENSE-M+.txt"), "w", encoding="utf-8") as f:
                f.write(LICENCE)
        if not verify(tmp):
            sys.exit(1)


if __name__ == "__main__":
    main()
