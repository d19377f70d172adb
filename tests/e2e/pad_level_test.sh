#!/usr/bin/env bash
# A player with only a gamepad: the first level from the start to the result
# screen with the pad's d-pad and buttons, then the words screen (Y) and the
# export of the words (X). The save must book the level and the deck must
# hold the words.
# Usage: pad_level_test.sh PATH-TO-EKIROAM REPO-ROOT
set -u
bin=$1
root=$2
. "$(dirname "$0")/lib.sh"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

# The same way as the keyboard's first-level test; "pick" only chooses the
# ticket and the car, as the player would with the d-pad.
script="wait 5; padmove right 17; padmove down 2; pad a; wait 10; pick 東京; pad a; wait 10"
script="$script; padmove left 11; padmove down 3; padmove left 2; padmove down 4; padmove right 1"
script="$script; waittrain; pad a; wait 100"
script="$script; pick calm; pick calm; pick calm; pad a"
script="$script; waitstop; pad a; waitover; wait 5; pad b; wait 5"   # skip the review
script="$script; pad y; wait 5; pad x; wait 5; quit"   # the words screen, then export

(cd "$work" && EKIROAM_RESOURCES="$root/resources" "$bin" -level 001-flygplatsen -seed 1 \
  -save "$work/save.json" -script-timeout 120 -script "$script" >"$work/out" 2>"$work/err")
rc=$?
check "pad script exits 0 (rc=$rc: $(tail -3 "$work/err"))" $rc
/usr/bin/python3 - "$work/save.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["progress"]["levels"].get("001-flygplatsen", {})
sys.exit(0 if r.get("cleared") and r.get("stars", 0) >= 1 else 1)
PY
ok=$?
check "save file books 001-flygplatsen as cleared" $ok
deck="$work/data/ekiroam/words.txt"
[ -s "$deck" ] && grep -q "level::001-flygplatsen" "$deck"
ok=$?
check "the words were exported by the pad ($(ls "$work/data/ekiroam" 2>&1))" $ok

finish
