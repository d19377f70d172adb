#!/usr/bin/env bash
# Percent of one core the real binary uses while nobody touches it: on the
# title screen, in 011-shinjuku, paused in 011-shinjuku, on the settings
# screen, the world map and the words screen, first with SDL's dummy video driver (default window, 4×), then under
# Xvfb with the window at 1920×1080 (6×). The X server's own share is printed
# beside it, since drawing into a real window costs there too.
#
#   bench/idle.sh [BINARY]      (default build/ekiroam; IDLE_SECONDS=30)
set -euo pipefail

bin=${1:-build/ekiroam}
secs=${IDLE_SECONDS:-30}
warm=${IDLE_WARMUP:-3}
hz=$(getconf CLK_TCK)
tmp=$(mktemp -d)
xpid=""
trap '[[ -n $xpid ]] && kill "$xpid" 2>/dev/null; rm -rf "$tmp"' EXIT

# utime + stime of a process (all its threads), in clock ticks.
cputicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# A save that has chosen its language, so the title screen comes first.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" -save "$tmp/save.json" -mute \
  -script "wait 5; press enter; wait 5; quit" >/dev/null

# measure NAME ARGS...: prints the binary's and the X server's percent of a core.
measure() {
  local name=$1
  shift
  cp "$tmp/save.json" "$tmp/run.json"
  "$bin" -save "$tmp/run.json" -nosave -mute "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$warm"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: the binary ended early" >&2
    return 1
  fi
  local a x0=0 x1=0
  a=$(cputicks "$pid")
  [[ -n $xpid ]] && x0=$(cputicks "$xpid")
  sleep "$secs"
  local b
  b=$(cputicks "$pid")
  [[ -n $xpid ]] && x1=$(cputicks "$xpid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v d="$((b - a))" -v xd="$((x1 - x0))" -v hz="$hz" -v s="$secs" -v x="$xpid" \
    'BEGIN { printf "%-36s %6.1f %%", n, 100 * d / hz / s; if (x != "") printf "   (X server %5.1f %%)", 100 * xd / hz / s; printf "\n" }'
}

scenes() {
  measure "$1 title" "${@:2}"
  measure "$1 011-shinjuku" "${@:2}" -level 011-shinjuku -seed 1
  measure "$1 011-shinjuku paused" "${@:2}" -level 011-shinjuku -seed 1 -script "wait 30; press esc"
  measure "$1 settings" "${@:2}" -script "wait 5; press down; wait 2; press down; wait 2; press enter"
  measure "$1 map" "${@:2}" -script "wait 5; press enter"
  measure "$1 words" "${@:2}" -script "wait 5; press enter; wait 5; press l"
}

export SDL_AUDIODRIVER=dummy
SDL_VIDEODRIVER=dummy scenes "dummy 4x"

if command -v Xvfb >/dev/null; then
  disp=:$((90 + RANDOM % 100))
  Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 1
  DISPLAY=$disp SDL_VIDEODRIVER=x11 scenes "xvfb 1920x1080" -scale 6
else
  echo "Xvfb not found: the X measurements are left out" >&2
fi
