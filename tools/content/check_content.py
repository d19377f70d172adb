#!/usr/bin/python3
"""Checks the game's hand-written content before the game itself loads it.

Run from anywhere:  tools/content/check_content.py [resources folder]

It reads the line network, the Japanese dictionary, the skill and item
catalogue, the UI texts and every level, applies the same rules the loaders
apply, and above all cuts every Japanese text the game shows into dictionary
words the way the game does (longest dictionary word first, left to right).
Every Japanese piece that no dictionary word covers is listed with where it
was found, so a sign can be fixed (or a word added) before a player meets it.
It also warns about characters the two pixel fonts cannot draw.

Exit status 0 when nothing is wrong, 1 otherwise.
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Japanese strings the game's code draws or composes itself (board lines,
# minigame buttons and headings, badges, the tutorial's sample
# sign). They must be cut into known words like any sign.
CODE_STRINGS = [
    "番線 ", "番 ", "方面", "チャージ", "きっぷ", "定期券", "取消", "売店", "円",
    "支払い", "乗車", "女性専用", "満員", "次は", "飲", "食",
    "14番線 山手線 渋谷方面 → 南東口 改札", "東京行き 東京",
]

STATS = ("speed", "thirst", "focus", "toilet", "luck")
SLOTS = ("head", "face", "body", "feet", "bag")
EFFECT_KINDS = ("kana", "fogRadius", "landmarks", "freeGates", "revealLevel", "battery")

problems = []
warnings = []


def fail(msg):
    problems.append(msg)


def warn(msg):
    warnings.append(msg)


def lower_keys(obj):
    """The game matches JSON keys without regard to letter case."""
    if isinstance(obj, dict):
        return {k.lower(): lower_keys(v) for k, v in obj.items()}
    if isinstance(obj, list):
        return [lower_keys(v) for v in obj]
    return obj


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail(f"{path}: {e}")
        return None


# --- Unicode scripts, as far as the game's texts need them --------------------

def is_kana(c):
    o = ord(c)
    return (0x3041 <= o <= 0x3096 or 0x309D <= o <= 0x309F or 0x30A1 <= o <= 0x30FA
            or 0x30FD <= o <= 0x30FF or 0x31F0 <= o <= 0x31FF or 0x32D0 <= o <= 0x32FE
            or 0x3300 <= o <= 0x3357 or 0xFF66 <= o <= 0xFF6F or 0xFF71 <= o <= 0xFF9D
            or o == 0x1B000 or o == 0x30FC)


def is_han(c):
    o = ord(c)
    return (0x2E80 <= o <= 0x2FD5 or o in (0x3005, 0x3007) or 0x3021 <= o <= 0x3029
            or 0x3038 <= o <= 0x303B or 0x3400 <= o <= 0x4DBF or 0x4E00 <= o <= 0x9FFF
            or 0xF900 <= o <= 0xFAFF or 0x20000 <= o <= 0x33479)


def is_jp_char(c):
    return is_kana(c) or is_han(c)


def is_japanese(s):
    return any(is_jp_char(c) for c in s)


def drawable(c):
    """Latin-1 comes from the Latin pixel font, the rest from the JIS X 0208 one."""
    if ord(c) < 0x100:
        return c == "\n" or ord(c) >= 0x20
    if c in "€▶▷◀✓✗–—āēīōūĀĒĪŌŪ":  # drawn by hand into the fonts
        return True
    try:
        c.encode("iso2022_jp")
        return True
    except UnicodeEncodeError:
        return False


def text_width(s):
    """Advance width in the small pixel font: 6 px for Latin, 10 px for the rest."""
    return sum(6 if ord(c) < 0x100 else 10 for c in s)


# --- Dictionary ---------------------------------------------------------------

class Dictionary:
    def __init__(self, entries):
        self.entries = entries
        self.words = sorted(entries, key=lambda w: (-len(w), w.encode("utf-8")))

    def tokenize(self, text):
        segs = []  # (kind, text) with kind in other/word/unknown
        i = 0
        while i < len(text):
            c = text[i]
            if not is_jp_char(c):
                if segs and segs[-1][0] == "other":
                    segs[-1] = ("other", segs[-1][1] + c)
                else:
                    segs.append(("other", c))
                i += 1
                continue
            for w in self.words:
                if text.startswith(w, i):
                    segs.append(("word", w))
                    i += len(w)
                    break
            else:
                if segs and segs[-1][0] == "unknown":
                    segs[-1] = ("unknown", segs[-1][1] + c)
                else:
                    segs.append(("unknown", c))
                i += 1
        return segs

    def unknown(self, text):
        return [t.strip() for k, t in self.tokenize(text) if k == "unknown"]


def check_dictionary(path):
    raw = load(path)
    if raw is None:
        return None
    if not isinstance(raw, dict):
        fail(f"{path}: not a JSON object")
        return None
    entries = {}
    for word, e in raw.items():
        if word.startswith("_"):
            continue
        if not isinstance(e, dict):
            fail(f"dictionary {word!r}: entry is not an object")
            continue
        e = lower_keys(e)
        tier = e.get("tier", 0)
        if not all(isinstance(e.get(k), str) and e.get(k) for k in ("kana", "romaji", "en", "sv")) \
                or not isinstance(tier, int) or tier < 1:
            fail(f"dictionary {word!r}: missing kana/romaji/en/sv/tier")
            continue
        if tier > 5:
            warn(f"dictionary {word!r}: tier {tier} above 5")
        if not is_japanese(word):
            fail(f"dictionary {word!r}: key has no Japanese characters")
            continue
        if not all(is_kana(c) for c in e["kana"]):
            fail(f"dictionary {word!r}: kana {e['kana']!r} is not all kana")
        if all(is_kana(c) for c in word) and word != e["kana"]:
            fail(f"dictionary {word!r}: a kana word must be its own reading, not {e['kana']!r}")
        if any(is_jp_char(c) for c in e["romaji"]):
            fail(f"dictionary {word!r}: romaji {e['romaji']!r} holds Japanese")
        for k in ("romaji", "en", "sv"):
            bad = [c for c in e[k] if not drawable(c)]
            if bad:
                warn(f"dictionary {word!r}: {k} has characters the fonts lack: {''.join(bad)!r}")
        # The words list has 84 px for the word and, after the romaji column,
        # the rest of the row up to the price marks (one 10 px dot per tier)
        # for the translation. Long proper names overrun the romaji column
        # slightly; their readings cannot be shortened, so that is not checked.
        if text_width(word) > 80:
            warn(f"dictionary {word!r}: too wide for the words list")
        for k in ("en", "sv"):
            if text_width(e[k]) > 128 - 10 * tier:
                warn(f"dictionary {word!r}: {k} {e[k]!r} runs into the price marks")
        entries[word] = e
    return Dictionary(entries)


# --- Network ------------------------------------------------------------------

def check_network(path, d):
    net = load(path)
    if net is None:
        return None
    net = lower_keys(net)
    ids = set()
    for i, s in enumerate(net.get("stations", [])):
        name = s.get("name", {})
        if not s.get("id") or not name.get("ja"):
            fail(f"network: station {i} has no id or Japanese name")
            continue
        if s["id"] in ids:
            fail(f"network: station {s['id']!r} twice")
        ids.add(s["id"])
        if d:
            e = d.entries.get(name["ja"])
            # A name may also be cut into words (成田 空港), so that a word
            # like 空港 is read where it stands.
            if e is None:
                if d.unknown(name["ja"]):
                    fail(f"network: station {s['id']!r} {name['ja']} is neither a dictionary word "
                         f"nor cut into words")
            elif e.get("kind") != "station":
                fail(f"network: dictionary word {name['ja']} is not of kind \"station\"")
    lids = set()
    used = set()
    for j, ln in enumerate(net.get("lines", [])):
        name = ln.get("name", {})
        lid = ln.get("id")
        if not lid or not name.get("ja"):
            fail(f"network: line {j} has no id or Japanese name")
            continue
        if lid in lids:
            fail(f"network: line {lid!r} twice")
        lids.add(lid)
        color = ln.get("color", "")
        if not isinstance(color, str) or (color and not re.fullmatch(r"#[0-9a-fA-F]{6}", color)):
            fail(f"network: line {lid!r} has colour {color!r}, not #rrggbb")
        sts = ln.get("stations", [])
        if len(sts) < 2:
            fail(f"network: line {lid!r} has fewer than two stations")
        seen = set()
        for s in sts:
            if s not in ids:
                fail(f"network: line {lid!r} has unknown station {s!r}")
            if s in seen:
                fail(f"network: line {lid!r} lists {s!r} twice")
            seen.add(s)
        used |= seen
        if d and d.unknown(name["ja"]):
            fail(f"network: line name {name['ja']} has unknown parts {d.unknown(name['ja'])}")
    for s in sorted(ids - used):
        warn(f"network: station {s!r} is on no line")
    return net


# --- Levels -------------------------------------------------------------------

def japanese_strings(obj, where):
    if isinstance(obj, str):
        if is_japanese(obj):
            yield where, obj
    elif isinstance(obj, dict):
        for k, v in obj.items():
            yield from japanese_strings(v, f"{where}.{k}")
    elif isinstance(obj, list):
        for i, v in enumerate(obj):
            yield from japanese_strings(v, f"{where}[{i}]")


def text_get(t, lang):
    if not isinstance(t, dict):
        return ""
    t = {k.lower(): v for k, v in t.items()}
    if lang in t:
        return t[lang]
    if "en" in t:
        return t["en"]
    return next(iter(t.values()), "")


def board_text(tr):
    sep = "番 " if tr.get("vehicle") == "bus" else "番線 "
    return (tr.get("track", "") + sep + text_get(tr.get("line"), "ja") + " "
            + text_get(tr.get("destination"), "ja") + "方面")


def check_levels(folder, d, net):
    if not os.path.isdir(folder):
        return
    lines = {ln["id"]: ln for ln in net.get("lines", [])} if net else {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        lvl = load(os.path.join(folder, name))
        if lvl is None:
            continue
        lvl = lower_keys(lvl)
        texts = list(japanese_strings(lvl, name))
        for i, tr in enumerate(lvl.get("trains", [])):
            texts.append((f"{name}.trains[{i}] board", board_text(tr)))
            lid = tr.get("lineid", "")
            if lid and lid in lines:
                want = lines[lid]["name"]["ja"]
                if text_get(tr.get("line"), "ja") != want:
                    fail(f"{name}: train {i} line {text_get(tr.get('line'), 'ja')!r} is not {want!r}")
        if d:
            for where, s in texts:
                u = d.unknown(s)
                if u:
                    fail(f"{where}: {s!r} has unknown parts {u}")
        for where, s in texts:
            bad = [c for c in s if not drawable(c)]
            if bad:
                warn(f"{where}: characters the fonts lack: {''.join(bad)!r}")


# --- Catalogue ----------------------------------------------------------------

def check_effect(owner, eff, kinds):
    eff = lower_keys(eff or {})
    for st, f in (eff.get("stats") or {}).items():
        if st not in STATS:
            fail(f"{owner}: unknown stat {st!r}")
        elif not isinstance(f, (int, float)) or not (0 < f <= 3):
            fail(f"{owner}: stat {st}={f} outside 0..3")
        else:
            kinds.add(st)
    for k in EFFECT_KINDS:
        v = eff.get(k.lower())
        if v:
            kinds.add(k)


def check_catalog(skills_path, items_path, level_ids):
    sk = load(skills_path)
    it = load(items_path)
    if sk is None or it is None:
        return
    kinds = set()
    ids = set()
    skills = lower_keys(sk).get("skills", [])
    for s in skills:
        name = s.get("name", {})
        if not s.get("id") or not isinstance(s.get("cost"), int) or s["cost"] < 1 \
                or not name.get("sv") or not name.get("en"):
            fail(f"skill {s.get('id')!r}: missing id/cost/name")
            continue
        if s["id"] in ids:
            fail(f"skill {s['id']!r}: duplicate")
        ids.add(s["id"])
        if not (s.get("desc") or {}).get("sv") or not (s.get("desc") or {}).get("en"):
            warn(f"skill {s['id']!r}: no description in sv and en")
        check_effect(f"skill {s['id']!r}", s.get("effect"), kinds)
        rl = (s.get("effect") or {}).get("reveallevel")
        if rl and level_ids and rl not in level_ids:
            warn(f"skill {s['id']!r}: revealLevel {rl!r} is no level")
    required = set()
    for s in skills:
        for r in s.get("requires", []) or []:
            required.add(r)
            if r not in ids:
                fail(f"skill {s.get('id')!r} requires unknown skill {r!r}")
    # Widths of the skills list: name column 108 px (100 px keeps a gap
    # before the requirement arrow), a requirement after the arrow 64 px;
    # longer names are cut short on screen.
    for s in skills:
        for lang, name in (s.get("name") or {}).items():
            if text_width(name) > 100:
                warn(f"skill {s.get('id')!r}: {lang} name {name!r} is cut in the skills list")
            if s.get("id") in required and text_width(name) > 64:
                warn(f"skill {s.get('id')!r}: {lang} name {name!r} is cut where other skills require it")
    iids = {}
    for i in lower_keys(it).get("items", []):
        name = i.get("name", {})
        if not i.get("id") or not name.get("sv") or not name.get("en"):
            fail(f"item {i.get('id')!r}: missing id/name")
            continue
        if i["id"] in iids:
            fail(f"item {i['id']!r}: duplicate")
        iids[i["id"]] = i.get("price", 0)
        if i.get("slot") not in SLOTS:
            fail(f"item {i['id']!r}: unknown slot {i.get('slot')!r}")
        tint = i.get("tint") or []
        if not isinstance(i.get("price", 0), int) or i.get("price", 0) < 0 or len(tint) not in (0, 3):
            fail(f"item {i['id']!r}: price/tint")
        check_effect(f"item {i['id']!r}", i.get("effect"), kinds)
        for lang, n in name.items():
            if text_width(n) > 88:
                warn(f"item {i['id']!r}: {lang} name {n!r} is cut in the items list")
        rl = (i.get("effect") or {}).get("reveallevel")
        if rl and level_ids and rl not in level_ids:
            warn(f"item {i['id']!r}: revealLevel {rl!r} is no level")
    missing = [k for k in STATS + EFFECT_KINDS if k not in kinds]
    if missing:
        warn(f"catalogue: no skill or item has the effects {missing}")
    return iids


# --- UI texts -----------------------------------------------------------------

VERB = re.compile(r"%[-+ #0]*[0-9]*(?:\.[0-9]+)?[a-zA-Z%]")


def verbs(s):
    return [v for v in VERB.findall(s) if v != "%%"]


def check_texts(folder, d, keys_file):
    langs = {}
    for code in ("sv", "en"):
        t = load(os.path.join(folder, code + ".json"))
        if t is not None:
            langs[code] = t
    if len(langs) != 2:
        return
    sv, en = langs["sv"], langs["en"]
    for k in sorted(set(sv) | set(en)):
        if k.startswith("_"):
            continue
        if k not in sv or k not in en:
            fail(f"texts: {k!r} only in {'sv' if k in sv else 'en'}")
            continue
        if not isinstance(sv[k], str) or not isinstance(en[k], str):
            fail(f"texts: {k!r} is not a string")
            continue
        if verbs(sv[k]) != verbs(en[k]):
            fail(f"texts: {k!r} formats differ: sv {verbs(sv[k])} en {verbs(en[k])}")
        if k != k.lower():
            fail(f"texts: key {k!r} is not lower case")
        for code, t in (("sv", sv[k]), ("en", en[k])):
            bad = [c for c in t if not drawable(c)]
            if bad:
                warn(f"texts {code} {k!r}: characters the fonts lack: {''.join(bad)!r}")
            if d and is_japanese(t) and d.unknown(t):
                fail(f"texts {code} {k!r}: unknown Japanese {d.unknown(t)}")
    if keys_file and os.path.exists(keys_file):
        with open(keys_file, encoding="utf-8") as f:
            for k in (l.strip() for l in f):
                if k and (k not in sv or k not in en):
                    fail(f"texts: key {k!r} of {os.path.basename(keys_file)} missing")


def main():
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources")
    keys_file = sys.argv[2] if len(sys.argv) > 2 else None
    d = check_dictionary(os.path.join(res, "text", "jp-dictionary.json"))
    net = check_network(os.path.join(res, "data", "network.json"), d)
    levels_dir = os.path.join(res, "data", "levels")
    check_levels(levels_dir, d, net)
    level_ids = set()
    if os.path.isdir(levels_dir):
        for n in os.listdir(levels_dir):
            if n.endswith(".json"):
                lv = load(os.path.join(levels_dir, n))
                if isinstance(lv, dict):
                    level_ids.add(lower_keys(lv).get("id"))
    item_ids = check_catalog(os.path.join(res, "data", "skills.json"),
                             os.path.join(res, "data", "items.json"), level_ids)
    if os.path.isdir(levels_dir) and item_ids:
        rewarded = set()
        for n in sorted(os.listdir(levels_dir)):
            lv = load(os.path.join(levels_dir, n)) if n.endswith(".json") else None
            if isinstance(lv, dict):
                lv = lower_keys(lv)
                rewards = list((lv.get("rewards") or {}).get("items", []) or [])
                rewarded |= set(rewards)
                for ref in rewards + list(lv.get("shop") or []):
                    if ref not in item_ids:
                        fail(f"{n}: item {ref!r} is not in the catalogue")
                for ref in lv.get("shop") or []:
                    if item_ids.get(ref) == 0:
                        fail(f"{n}: shop offers {ref!r}, a reward-only item that cannot be bought")
        for ref, price in sorted(item_ids.items()):
            if price == 0 and ref not in rewarded:
                warn(f"catalogue: reward-only item {ref!r} is given by no level")
    check_texts(os.path.join(res, "text"), d, keys_file)
    if d:
        for s in CODE_STRINGS:
            if d.unknown(s):
                fail(f"code text {s!r}: unknown parts {d.unknown(s)}")
        stations = [w for w, e in d.entries.items() if e.get("kind") == "station"]
        if len(stations) < 16:
            fail(f"dictionary: only {len(stations)} words of kind station")
        print(f"dictionary: {len(d.entries)} words, {len(stations)} stations")
    for w in warnings:
        print("warning:", w)
    for p in problems:
        print("error:", p)
    print(f"{len(problems)} errors, {len(warnings)} warnings")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
