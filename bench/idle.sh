#!/usr/bin/env bash
# Percent of one core the real binary uses while nobody touches it: on the
# title screen, in 011-shinjuku, paused in 011-shinjuku, on the settings
# screen, the world map and the words screen, muted and with sound, first
# with SDL's dummy video driver (default window, 4×), then under Xvfb with
# the window at 1920×1080 (6×). The X server's own share is counted in, since
# drawing into a real window costs there too.
#
# Beside the game the same run measures the floor of this stack, a minimal
# SDL2 program (bench/floor.cpp): a still frame presented at 60 Hz, a 60 Hz
# wake-up with no present, and a pure event wait (also with a sound device
# open, fed silence: the least a screen with sound can cost; and so with a
# device buffer twice the game's). Each scene's
# cost is also printed as a multiple of the presenting floor.
#
#   bench/idle.sh [BINARY [FLOOR]]   (default build/ekiroam build/bench/ekiroam_floor; IDLE_SECONDS=30)
set -euo pipefail

bin=${1:-build/ekiroam}
floor=${2:-$(dirname "$bin")/bench/ekiroam_floor}
secs=${IDLE_SECONDS:-30}
warm=${IDLE_WARMUP:-3}
hz=$(getconf CLK_TCK)
tmp=$(mktemp -d)
xpid=""
trap '[[ -n $xpid ]] && kill "$xpid" 2>/dev/null; rm -rf "$tmp"' EXIT

# utime + stime of a process (all its threads), in clock ticks.
cputicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Nanoseconds on a core of SDL's sound threads in a process (schedstat):
# finer than the clock ticks, for a share that is a small part of one.
soundns() {
  local t c n=0
  for t in /proc/"$1"/task/*; do
    c=$(cat "$t/comm" 2>/dev/null) || continue
    [[ $c == SDLAudio* ]] && n=$((n + $(awk '{print $1}' "$t/schedstat" 2>/dev/null || echo 0)))
  done
  echo "$n"
}

# A save that has chosen its language, so the title screen comes first.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" -save "$tmp/save.json" -mute \
  -script "wait 5; press enter; wait 5; quit" >/dev/null

base=""  # the presenting floor's percent for the driver being measured

# run NAME COMMAND...: prints the command's and the X server's percent of a
# core, together, and as a multiple of $base when it is set; with a sound
# device open also the share of SDL's sound thread alone.
run() {
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$warm"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: ended early" >&2
    return 1
  fi
  local a x0=0 x1=0 b s0 s1
  a=$(cputicks "$pid")
  s0=$(soundns "$pid")
  [[ -n $xpid ]] && x0=$(cputicks "$xpid")
  sleep "$secs"
  b=$(cputicks "$pid")
  s1=$(soundns "$pid")
  [[ -n $xpid ]] && x1=$(cputicks "$xpid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  last=$(awk -v d="$((b - a + x1 - x0))" -v hz="$hz" -v s="$secs" 'BEGIN { printf "%.2f", 100 * d / hz / s }')
  awk -v n="$name" -v d="$((b - a))" -v xd="$((x1 - x0))" -v hz="$hz" -v s="$secs" -v x="$xpid" -v f="$base" \
    -v snd="$((s1 - s0))" -v sndon="$s1" \
    'BEGIN { t = 100 * (d + xd) / hz / s
             printf "%-40s %6.2f %%", n, t
             if (x != "") printf "   (game %5.2f %%, X server %5.2f %%)", 100 * d / hz / s, 100 * xd / hz / s
             if (f != "" && f > 0) printf "   %5.1f× the floor", t / f
             if (sndon > 0) printf "   sound thread %.3f %%", 100 * snd / 1e9 / s
             printf "\n" }'
}

game() {
  cp "$tmp/save.json" "$tmp/run.json"
  exec "$bin" -save "$tmp/run.json" -nosave "$@"
}

scenes() {
  local label=$1
  shift
  for sound in -mute ""; do
    local s=${sound:+muted}
    s=${s:-sound}
    run "$label $s title" game $sound "$@"
    run "$label $s 011-shinjuku" game $sound "$@" -level 011-shinjuku -seed 1
    run "$label $s 011-shinjuku paused" game $sound "$@" -level 011-shinjuku -seed 1 -script "wait 30; press esc"
    run "$label $s settings" game $sound "$@" -script "wait 5; press down; wait 2; press down; wait 2; press enter"
    run "$label $s map" game $sound "$@" -script "wait 5; press enter"
    run "$label $s words" game $sound "$@" -script "wait 5; press enter; wait 5; press l"
  done
}

floors() {
  local label=$1
  base=""
  run "$label floor: event wait" "$floor" wait
  run "$label floor: event wait, sound open" "$floor" wait sound
  # A buffer twice the game's wakes half as often and delays every effect twice as long.
  run "$label floor: event wait, sound open, 2048 frames" env SAMPLES=2048 "$floor" wait sound
  run "$label floor: 60 Hz wake-up" "$floor" wake
  run "$label floor: still frame at 60 Hz" "$floor" present
  base=$last
}

export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=dummy
floors "dummy 4x"
scenes "dummy 4x"

if command -v Xvfb >/dev/null; then
  disp=:$((90 + RANDOM % 100))
  Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 1
  export DISPLAY=$disp SDL_VIDEODRIVER=x11
  # The game presents through the window surface when OpenGL runs on the
  # CPU (it logs its choice): the floor presents the same way here.
  SCALE=6 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 floors "xvfb 1920x1080"
  scenes "xvfb 1920x1080" -scale 6
else
  echo "Xvfb not found: the X measurements are left out" >&2
fi
