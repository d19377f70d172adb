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

# Reads the deck like a flashcard program: the header lines, then rows of
# exactly seven fields; compares them with what the fixture and the
# dictionary say. Arguments: deck, language.
verify() {
  /usr/bin/python3 - "$1" "$2" "$root/resources/text/jp-dictionary.json" <<'PY'
import csv, json, sys
deck, lang, dict_path = sys.argv[1:]
d = json.load(open(dict_path, encoding="utf-8"))
lines = open(deck, encoding="utf-8", newline="").read().split("\n")
header = ["#separator:tab", "#html:false",
          "#columns:Word\tReading\tRomaji\tMeaning\tState\tReads\tTags", "#tags column:7"]
assert lines[:4] == header, lines[:4]
rows = list(csv.reader([l for l in lines[4:] if l], delimiter="\t"))
known = {"en": "known", "sv": "kan"}[lang]
learning = {"en": "learning", "sv": "lär mig"}[lang]
def meaning(w):
    e = d[w]
    return e["en"] if lang == "en" or not e.get("sv") else e["sv"]
def tags(w, station, level):
    t = []
    if station: t.append("station::" + station.replace(" ", "_"))
    if level: t.append("level::" + level)
    if d[w].get("kind"): t.append("kind::" + d[w]["kind"])
    return " ".join(t)
want = {
    "出口": [known, "5", tags("出口", "成田空港", "001-flygplatsen")],
    "東京": [known, "0", tags("東京", "", "")],
    "改札": [learning, "2", tags("改札", "上野 銀座線", "002-kanda")],
    "のりば": [learning, "1", tags("のりば", "成田空港", "001-flygplatsen")],
}
order = sorted(want, key=lambda w: (d[w]["tier"], w.encode()))
assert [r[0] for r in rows] == order, [r[0] for r in rows]
for r in rows:
    w = r[0]
    assert r == [w, d[w]["kana"], d[w]["romaji"], meaning(w)] + want[w], r
print("\n".join(lines[:6]))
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
[ $rc -eq 0 ] && [ "$(cat "$work/empty.txt")" = "$(printf '#separator:tab\n#html:false\n#columns:Word\tReading\tRomaji\tMeaning\tState\tReads\tTags\n#tags column:7')" ]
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
[ $rc -eq 1 ] && grep -Eq "kunde inte exportera orden till $work/nope/deck.txt: open $work/nope/deck.txt.tmp[.0-9]*: no such file or directory" "$work/err"
check "a failed write exits 1 and says why (rc=$rc: $(cat "$work/err"))" $?
[ ! -e "$work/nope" ] && [ ! -s "$work/out" ]
check "a failed write leaves nothing behind" $?

# 4. The words screen: E writes the deck to $XDG_DATA_HOME/ekiroam/words.txt.
cp "$fixture" "$work/screen.json"
(cd "$work" && "$bin" -save "$work/screen.json" -nosave -script-timeout 60 -script "wait 5; press enter; wait 10; press l; wait 5; press e; wait 5; shot words.png; quit" >/dev/null 2>"$work/err")
rc=$?
check "words screen script exits 0 (rc=$rc: $(tail -2 "$work/err"))" $rc
verify "$work/data/ekiroam/words.txt" en >"$work/verify.out" 2>&1
ok=$?
check "the words screen's deck reads back field by field ($(tail -3 "$work/verify.out"))" $ok
finish
