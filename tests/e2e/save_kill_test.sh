#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments while a script makes it
# save over and over (the map's phone key saves on every press), and checks
# after every kill that the save file still loads: the game never leaves a
# half-written save behind, and the killed game's lock never blocks the next. Usage: save_kill_test.sh PATH-TO-EKIROAM REPO-ROOT [ROUNDS]
set -u
bin=$1
root=$2
rounds=${3:-120}
. "$(dirname "$0")/lib.sh"
export EKIROAM_RESOURCES="$root/resources"
save="$work/save.json"

# A save of some 400 kB (20000 known words), so that every write takes a while.
words=$(seq -f 'w%g' 1 20000 | paste -sd,)
"$bin" -mute -save "$save" -know "$words" -script-timeout 60 \
  -script "wait 3; press enter; wait 3; press enter; wait 3; quit" >/dev/null 2>"$work/err"
rc=$?
check "first start writes the save (rc=$rc: $(tail -1 "$work/err"))" $rc

script="wait 2; press enter; wait 3;"
for _ in $(seq 400); do script="$script press p;"; done
script="$script quit"

# How long the game takes to start and reach the map here: a sanitizer build
# starts many times slower, and a kill before the map never meets a write.
t0=$(date +%s%N)
"$bin" -mute -save "$save" -script-timeout 60 -script "wait 2; press enter; wait 3; quit" >/dev/null 2>&1
startMs=$((($(date +%s%N) - t0) / 1000000))
echo "the game reaches the map in about $startMs ms"

RANDOM=20261225  # the same kill moments every run
duringWrite=0
# At least ROUNDS kills; more (up to three times as many) while none has yet
# come during a write, which on a slow (sanitizer) build is rarer.
round=0
while [ $round -lt "$rounds" ] || { [ $duringWrite -eq 0 ] && [ $round -lt $((3 * rounds)) ]; }; do
  round=$((round + 1))
  "$bin" -mute -save "$save" -script-timeout 60 -script "$script" >/dev/null 2>&1 &
  pid=$!
  # From the map on, the script saves with every press for about 7 s.
  ms=$((startMs + RANDOM % 700))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  # A save writes the backup of the old file, then the new one: a temporary
  # file of either left behind means the kill cut that write short.
  compgen -G "$save.tmp.$pid.*" >/dev/null || compgen -G "$save.bak.tmp.$pid.*" >/dev/null &&
    duringWrite=$((duringWrite + 1))
  "$bin" -mute -save "$save" -smoke 1 >/dev/null 2>"$work/err"
  rc=$?
  check "round $round: the save loads after the kill (rc=$rc: $(tail -1 "$work/err"))" $rc
  [ $rc -eq 0 ] || break
done
echo "$round kills, $duringWrite while a temporary file was being written"
# Some kills must have cut a write short, or the test proves nothing.
[ $duringWrite -gt 0 ]
check "some kills came during a write ($duringWrite)" $?
finish
