#!/usr/bin/env bash
# Wall time of the real binary from exec until it has shown one frame and
# ended (-smoke 2 quits on the next tick), with the dummy drivers, with sound
# and muted: median and slowest of RUNS runs (default 21). This includes
# loading the shared libraries and closing SDL, which the in-process
# BM_StartupToFirstFrame leaves out.
#
#   bench/startup.sh [BINARY]      (default build/ekiroam)
set -euo pipefail
bin=${1:-build/ekiroam}
runs=${RUNS:-21}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$bin" -save "$tmp/save.json" -script "wait 2; press enter; wait 2; quit" >/dev/null 2>&1
measure() {
  local what=$1
  shift
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    "$bin" -save "$tmp/save.json" -nosave -smoke 2 "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
  done | sort -n | awk -v w="$what" '{ v[NR] = $1 } END { printf "exec to exit after one frame, %s: median %.1f ms, slowest %.1f ms (%d runs)\n", w, v[int((NR + 1) / 2)] / 1000, v[NR] / 1000, NR }'
}
measure "sound on"
measure "muted" -mute
