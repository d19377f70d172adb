#!/usr/bin/env bash
# Plays the first level from the start to the result screen with a script, as
# a player would: buy a ticket for the Narita Express (all seats reserved),
# through the gate, wait for the train, board, choose the calmest car, ride
# and get off at Tokyo. The save file must then hold the level as cleared.
# Usage: first_level_test.sh PATH-TO-EKIROAM REPO-ROOT
set -u
bin=$1
root=$2
. "$(dirname "$0")/lib.sh"
export XDG_CONFIG_HOME="$work/config"

# The start is at the top left and the ticket machines along row 3; the gates
# are below column 7, and the way to track 1 bends round the wall through
# column 5.
script="wait 5; move right 17; move down 2; press enter; wait 10; pick 東京; press enter; wait 10"
script="$script; move left 11; move down 3; move left 2; move down 4; move right 1"
script="$script; waittrain; press enter; wait 100"                  # board: the car choice opens
script="$script; pick calm; pick calm; pick calm; press enter"      # the calmest car: no push
script="$script; waitstop; press enter; waitover; wait 5"           # get off at Tokyo
script="$script; shot result.png; quit"

(cd "$work" && EKIROAM_RESOURCES="$root/resources" "$bin" -level 001-flygplatsen -seed 1 \
  -save "$work/save.json" -script-timeout 120 -script "$script" >"$work/out" 2>"$work/err")
rc=$?
check "first level script exits 0 (rc=$rc: $(tail -3 "$work/err"))" $rc
grep -qx 'skärmdump: result.png' "$work/out"
ok=$?  # taken first: the message's command substitution would reset $?
check "script prints the screenshot line (got: $(cat "$work/out"))" $ok
[ -s "$work/result.png" ]
check "result screenshot written" $?
# The booking: the level's record says cleared, with stars.
/usr/bin/python3 - "$work/save.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["progress"]["levels"].get("001-flygplatsen", {})
sys.exit(0 if r.get("cleared") and r.get("stars", 0) >= 1 else 1)
PY
ok=$?
check "save file books 001-flygplatsen as cleared ($(grep -A8 '"001-flygplatsen"' "$work/save.json" 2>&1 | tr -d ' \n'))" $ok

finish
