#!/usr/bin/env bash
# The word export from the command line and from the words screen: a fixture
# save is exported and read back field by field with Python's csv reader, an
# empty save gives the header only, and a failed write says why and leaves
# nothing behind.
# Usage: export_words_test.sh PATH-TO-EKIROAM REPO-ROOT
set -u
bin=$1
root=$2
. "$(dirname "$0")/lib.sh"
export EKIROAM_RESOURCES=$root/resources XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data HOME=$work/home
fixture=$root/tests/fixtures/save/words.json

# Reads the deck like a flashcard program importing into its stock Basic
# note type: the header lines, the named columns mapped onto the fields Front
# and Back by name, the tags column apart; compares the cards with what the
# fixture and the dictionary say. Arguments: deck, language.
verify() {
  /usr/bin/python3 - "$1" "$2" "$root/resources/text/jp-dictionary.json" <<'PY'
import csv, json, sys
deck, lang, dict_path = sys.argv[1:]
d = json.load(open(dict_path, encoding="utf-8"))
lines = open(deck, encoding="utf-8", newline="").read().split("\n")
head = [l for l in lines if l.startswith("#")]
assert lines[:len(head)] == head, "header lines must come first"
header = dict(l[1:].split(":", 1) for l in head)
assert header["separator"].lower() == "tab" and header["html"] == "false", header
columns = header["columns"].split("\t")
tags_col = int(header["tags column"]) - 1
fields = {name: i for i, name in enumerate(columns) if i != tags_col}
front, back = fields["Front"], fields["Back"]
rows = list(csv.reader([l for l in lines[len(head):] if l], delimiter="\t"))
def meaning(w):
    e = d[w]
    return e["en"] if lang == "en" or not e.get("sv") else e["sv"]
def card_back(w):
    parts = [meaning(w)] + ([d[w]["kana"]] if d[w]["kana"] != w else []) + [d[w]["romaji"]]
    return " · ".join(p for p in parts if p)
def tags(w, station, level, state, due):
    t = [header["tags"]]
    if station: t.append("station::" + station.replace(" ", "_"))
    if level: t.append("level::" + level)
    if d[w].get("kind"): t.append("kind::" + d[w]["kind"])
    t.append("state::" + state)
    if due: t.append("ekiroam::due")
    return t
# Known words of a save without a review schedule are due.
want = {
    "出口": tags("出口", "成田空港", "001-flygplatsen", "known", True),
    "東京": tags("東京", "", "", "known", True),
    "改札": tags("改札", "上野 銀座線", "002-kanda", "learning", False),
    "のりば": tags("のりば", "成田空港", "001-flygplatsen", "learning", False),
}
order = sorted(want, key=lambda w: (d[w]["tier"], w.encode()))
assert [r[front] for r in rows] == order, [r[front] for r in rows]
for r in rows:
    assert len(r) == len(columns), r
    w = r[front]
    assert r[back] == card_back(w), (r[back], card_back(w))
    assert [header["tags"]] + r[tags_col].split() == want[w], (r[tags_col], want[w])
print("\n".join(lines[:8]))
PY
}

# 1. From the command line, in the save's language (English), then Swedish.
(cd "$work" && "$bin" -save "$fixture" -nosave -export-words "$work/deck.txt" >"$work/out" 2>"$work/err")
rc=$?
check "-export-words exits 0 (rc=$rc: $(tail -2 "$work/err"))" $rc
grep -qx "ordlista: $work/deck.txt (4 ord)" "$work/out"
ok=$?
check "-export-words names the file and the count (got: $(cat "$work/out"))" $ok
verify "$work/deck.txt" en >"$work/verify.out" 2>&1
ok=$?
check "the English deck reads back field by field ($(tail -3 "$work/verify.out"))" $ok
sed 's/"lang": "en"/"lang": "sv"/' "$fixture" >"$work/sv.json"
(cd "$work" && "$bin" -save "$work/sv.json" -nosave -export-words "$work/deck-sv.txt" >/dev/null 2>&1)
verify "$work/deck-sv.txt" sv >"$work/verify.out" 2>&1
ok=$?
check "the Swedish deck reads back field by field ($(tail -3 "$work/verify.out"))" $ok

# 2. No save file: the header only, and no save is written.
(cd "$work" && "$bin" -save "$work/none.json" -export-words "$work/empty.txt" >/dev/null 2>&1)
rc=$?
[ $rc -eq 0 ] && [ "$(cat "$work/empty.txt")" = "$(printf '#separator:tab\n#html:false\n#notetype:Basic\n#tags:ekiroam\n#columns:Front\tBack\tTags\n#tags column:3')" ]
check "an empty save exports the header only (rc=$rc)" $?
[ ! -e "$work/none.json" ]
check "exporting writes no save file" $?
# Not even when a level is named: exporting starts nothing.
cp "$fixture" "$work/keep.json"
(cd "$work" && "$bin" -save "$work/keep.json" -level 001-flygplatsen -export-words "$work/again.txt" >/dev/null 2>&1)
rc=$?
[ $rc -eq 0 ] && cmp -s "$fixture" "$work/keep.json"
check "exporting with -level leaves the save file as it was (rc=$rc)" $?

# 3. A failed write: exit 1, the reason, nothing made.
(cd "$work" && "$bin" -save "$fixture" -nosave -export-words "$work/nope/deck.txt" >"$work/out" 2>"$work/err")
rc=$?
[ $rc -eq 1 ] && grep -Eq "kunde inte exportera orden till $work/nope/deck.txt: open $work/nope/deck.txt.tmp[.0-9a-f]*: no such file or directory" "$work/err"
ok=$?
check "a failed write exits 1 and says why (rc=$rc: $(cat "$work/err"))" $ok
[ ! -e "$work/nope" ] && [ ! -s "$work/out" ]
check "a failed write leaves nothing behind" $?

# 4. The words screen: E writes the deck to $XDG_DATA_HOME/ekiroam/words.txt,
# but nothing at all while the game runs with -nosave.
words_screen() {
  (cd "$work" && "$bin" -save "$work/screen.json" "$@" -script-timeout 60 -script "wait 5; press enter; wait 10; press l; wait 5; press e; wait 5; shot words.png; quit" >/dev/null 2>"$work/err")
}
cp "$fixture" "$work/screen.json"
words_screen -nosave
rc=$?
check "words screen script with -nosave exits 0 (rc=$rc: $(tail -2 "$work/err"))" $rc
[ ! -e "$work/data/ekiroam/words.txt" ] && cmp -s "$fixture" "$work/screen.json"
check "E with -nosave writes no deck and no save" $?
words_screen
rc=$?
check "words screen script exits 0 (rc=$rc: $(tail -2 "$work/err"))" $rc
verify "$work/data/ekiroam/words.txt" en >"$work/verify.out" 2>&1
ok=$?
check "the words screen's deck reads back field by field ($(tail -3 "$work/verify.out"))" $ok
finish
