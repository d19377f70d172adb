#!/usr/bin/python3
"""Marks the long vowels in the romaji of the Japanese dictionary.

Run from anywhere:  tools/content/romaji_macrons.py [--check]

The romaji of an entry are read again from its kana, in Hepburn with macrons:
ō for おう, おお and ー after o; ū for うう and ー after u; ā, ē, ī for ー and
for ああ, ええ; えい stays ei and いい stays ii. Only the vowels change: the
entry's own spacing, hyphens and apostrophes stay, and so does any romaji the
kana do not spell letter for letter (then the entry is listed for a look by
eye). Names written with a capital (stations, lines, places, streets) keep the
spelling their signs use. A vowel that ends one word of a compound and a う that
starts the next is no long vowel; such entries write both vowels out
(kippu uriba, kaisoku unten), no longer match the shortened reading and so
keep their romaji.

--check writes nothing and exits 1 when an entry would change.
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DICT = os.path.join(ROOT, "resources", "text", "jp-dictionary.json")

BASE = {
    "あ": "a", "い": "i", "う": "u", "え": "e", "お": "o",
    "か": "ka", "き": "ki", "く": "ku", "け": "ke", "こ": "ko",
    "が": "ga", "ぎ": "gi", "ぐ": "gu", "げ": "ge", "ご": "go",
    "さ": "sa", "し": "shi", "す": "su", "せ": "se", "そ": "so",
    "ざ": "za", "じ": "ji", "ず": "zu", "ぜ": "ze", "ぞ": "zo",
    "た": "ta", "ち": "chi", "つ": "tsu", "て": "te", "と": "to",
    "だ": "da", "ぢ": "ji", "づ": "zu", "で": "de", "ど": "do",
    "な": "na", "に": "ni", "ぬ": "nu", "ね": "ne", "の": "no",
    "は": "ha", "ひ": "hi", "ふ": "fu", "へ": "he", "ほ": "ho",
    "ば": "ba", "び": "bi", "ぶ": "bu", "べ": "be", "ぼ": "bo",
    "ぱ": "pa", "ぴ": "pi", "ぷ": "pu", "ぺ": "pe", "ぽ": "po",
    "ま": "ma", "み": "mi", "む": "mu", "め": "me", "も": "mo",
    "や": "ya", "ゆ": "yu", "よ": "yo",
    "ら": "ra", "り": "ri", "る": "ru", "れ": "re", "ろ": "ro",
    "わ": "wa", "ゐ": "i", "ゑ": "e", "を": "o", "ん": "n", "ゔ": "vu",
}
SMALL = {"ゃ": "a", "ゅ": "u", "ょ": "o"}
# Katakana sounds made with small vowels.
EXTRA = {
    "ふぁ": "fa", "ふぃ": "fi", "ふぇ": "fe", "ふぉ": "fo", "うぃ": "wi", "うぇ": "we", "うぉ": "wo",
    "てぃ": "ti", "でぃ": "di", "とぅ": "tu", "どぅ": "du", "しぇ": "she", "じぇ": "je", "ちぇ": "che",
    "ゔぁ": "va", "ゔぃ": "vi", "ゔぇ": "ve", "ゔぉ": "vo", "いぇ": "ye",
}
MACRON = {"a": "ā", "i": "ī", "u": "ū", "e": "ē", "o": "ō"}
# After this vowel, this kana lengthens it.
LONG = {("o", "う"), ("o", "お"), ("u", "う"), ("a", "あ"), ("e", "え")}


def hiragana(s):
    return "".join(chr(ord(c) - 0x60) if 0x30A1 <= ord(c) <= 0x30F6 else c for c in s)


def syllables(kana):
    """The kana cut into (kana, romaji) units; None for a character no unit spells."""
    h = hiragana(kana)
    out = []
    i = 0
    while i < len(h):
        two = h[i:i + 2]
        if two in EXTRA:
            out.append((two, EXTRA[two]))
            i += 2
        elif len(two) == 2 and two[1] in SMALL and two[0] in BASE:
            r = BASE[two[0]]
            r = r[:-1] if r.endswith("i") and r not in ("i",) else r
            if r in ("sh", "ch", "j"):
                out.append((two, r + SMALL[two[1]]))
            else:
                out.append((two, r + "y" + SMALL[two[1]]))
            i += 2
        elif h[i] in BASE or h[i] in "っー":
            out.append((h[i], BASE.get(h[i], h[i])))
            i += 1
        elif h[i] in " ・":
            i += 1
        else:
            return None
    return out


def readings(kana):
    """(plain, marked): Hepburn without and with macrons, letter for letter."""
    units = syllables(kana)
    if units is None:
        return None
    plain, marked = [], []
    for k, (kn, r) in enumerate(units):
        prev = plain[-1][-1] if plain and plain[-1] else ""
        if kn == "っ":
            nxt = units[k + 1][1] if k + 1 < len(units) else ""
            c = "t" if nxt.startswith("ch") else nxt[:1]
            plain.append(c)
            marked.append(c)
        elif kn == "ー" or (prev and (prev, kn) in LONG and len(r) == 1):
            if not prev or prev not in MACRON:
                return None
            # The vowel before becomes long; this unit adds no letter.
            marked[-1] = marked[-1][:-1] + MACRON[prev]
            plain.append("")
            marked.append("")
        elif kn == "ん":
            plain.append("n")
            marked.append("n")
        else:
            plain.append(r)
            marked.append(r)
    return "".join(plain), "".join(marked)


def mark(romaji, kana):
    """The romaji with its long vowels marked, or None when they do not spell the kana."""
    got = readings(kana)
    if got is None:
        return None
    plain, marked = got
    letters = "".join(c for c in romaji.lower() if c.isalpha())
    if letters == marked:
        return romaji  # marked already
    if letters != plain or len(plain) != len(marked):
        return None
    out, j = [], 0
    for c in romaji:
        if c.isalpha():
            m = marked[j]
            out.append(m.upper() if c.isupper() and m != plain[j] else (m if m != plain[j] else c))
            j += 1
        else:
            out.append(c)
    return "".join(out)


def long_vowel(kana):
    h = hiragana(kana)
    return "ー" in h or any(a + b in h for a, b in (("う", "う"), ("お", "う"), ("お", "お"), ("あ", "あ"), ("え", "え")))


def main():
    check = "--check" in sys.argv
    with open(DICT, encoding="utf-8") as f:
        text = f.read()
    entries = json.loads(text)
    changes, unsure = [], []
    for word, e in entries.items():
        if not isinstance(e, dict):
            continue
        r = e.get("romaji", "")
        if not r or r[0].isupper():
            continue
        new = mark(r, e.get("kana", ""))
        if new is None:
            # Hepburn sounds not spelled by the kana alone (は as wa, へ as e ...).
            if long_vowel(e.get("kana", "")):
                unsure.append(f"{word} {e.get('kana')} {r}")
            continue
        if new != r:
            changes.append((word, r, new))
    for word, old, new in changes:
        print(f"{word}: {old} -> {new}")
    for u in unsure:
        print(f"look by eye: {u}", file=sys.stderr)
    if check:
        return 1 if changes else 0
    for word, old, new in changes:
        key = json.dumps(word, ensure_ascii=False)
        pat = re.compile(r'(^  ' + re.escape(key) + r': \{.*?"romaji": )' + re.escape(json.dumps(old, ensure_ascii=False)), re.M)
        text, n = pat.subn(lambda m: m.group(1) + json.dumps(new, ensure_ascii=False), text, count=1)
        if n != 1:
            sys.exit(f"{word}: romaji not found on its line")
    with open(DICT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
