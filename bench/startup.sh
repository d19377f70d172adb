#!/usr/bin/env bash
# Wall time of the real binary from exec to the end of its first frame (it
# quits on the next tick: -smoke 2), with the dummy drivers and sound on;
# median and slowest of RUNS runs (default 21).
#
#   bench/startup.sh [BINARY]      (default build/ekiroam)
set -euo pipefail
bin=${1:-build/ekiroam}
runs=${RUNS:-21}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$bin" -save "$tmp/save.json" -script "wait 2; press enter; wait 2; quit" >/dev/null 2>&1
for ((i = 0; i < runs; i++)); do
  t0=$(date +%s%N)
  "$bin" -save "$tmp/save.json" -nosave -smoke 2 >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
done | sort -n | awk '{ v[NR] = $1 } END { printf "start-up to first frame: median %.1f ms, slowest %.1f ms (%d runs)\n", v[int((NR + 1) / 2)] / 1000, v[NR] / 1000, NR }'
