#!/usr/bin/env bash
# Runs fuzz targets from a build folder made with -DEKIROAM_FUZZ=ON.
#   fuzz/run.sh BUILD SECONDS TARGET...   (targets: format json level ...)
#   fuzz/run.sh -all [-j N] [-store] BUILD [SECONDS]
# The first form starts every named target at once. The second runs every
# target of the build for SECONDS each (default 60), at most N at a time
# (default 4), and prints one line a target; with -store the inputs that
# reach new code are then merged into fuzz/corpus/NAME (libFuzzer -merge=1).
# Extra libFuzzer flags for every target may be given in FUZZ_FLAGS.
# Each target runs as its own process; new inputs go to BUILD/fuzz-work/NAME
# (kept, so the next run goes on from them), crashes to
# BUILD/fuzz-artifacts/NAME, logs to BUILD/fuzz-logs/NAME.log.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

all=0 jobs=4 store=0
while [ $# -gt 0 ]; do
  case $1 in
    -all) all=1 ;;
    -j) jobs=$2; shift ;;
    -store) store=1 ;;
    *) break ;;
  esac
  shift
done
if [ $# -lt 1 ] || { [ $all -eq 0 ] && [ $# -lt 3 ]; }; then
  sed -n '2,4p' "$0" >&2
  exit 2
fi
build=$1
if [ $all -eq 1 ]; then
  seconds=${2:-60}
  targets=()
  for f in "$build"/fuzz/*_fuzz; do
    [ -x "$f" ] && targets+=("$(basename "$f" _fuzz)")
  done
  if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets in $build/fuzz (build with -DEKIROAM_FUZZ=ON, target fuzzers)" >&2
    exit 2
  fi
else
  seconds=$2
  shift 2
  targets=("$@")
  jobs=${#targets[@]}
fi

# fuzz NAME: one target for the given time.
fuzz() {
  local name=$1
  mkdir -p "$build/fuzz-work/$name" "$build/fuzz-artifacts/$name" "$build/fuzz-logs"
  local dict=()
  if [ -f "$here/$name.dict" ]; then dict=(-dict="$here/$name.dict"); fi
  # shellcheck disable=SC2086
  "$build/fuzz/${name}_fuzz" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 ${FUZZ_FLAGS:-} -artifact_prefix="$build/fuzz-artifacts/$name/" \
    "$build/fuzz-work/$name" "$here/corpus/$name" >"$build/fuzz-logs/$name.log" 2>&1
}

# summary NAME STATUS: what the run did, from its log.
summary() {
  local name=$1 rc=$2 log="$build/fuzz-logs/$1.log"
  local execs units crashes
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  units=$(find "$build/fuzz-work/$name" -type f | wc -l)
  crashes=$(find "$build/fuzz-artifacts/$name" -type f | wc -l)
  printf '%-8s %s s, %s runs, %s inputs in fuzz-work, %s crash files, %s\n' "$name" "$seconds" \
    "${execs:-0}" "$units" "$crashes" "$([ "$rc" -eq 0 ] && echo clean || echo "FAILED (see $log)")"
}

status=0
declare -A pidOf=()
running=0
finishOne() {
  local done_pid rc=0
  wait -n -p done_pid || rc=$?
  local name=${pidOf[$done_pid]}
  unset "pidOf[$done_pid]"
  running=$((running - 1))
  [ $rc -eq 0 ] || status=1
  [ $all -eq 1 ] && summary "$name" "$rc"
  return 0
}
for name in "${targets[@]}"; do
  while [ $running -ge "$jobs" ]; do finishOne; done
  fuzz "$name" &
  pidOf[$!]=$name
  running=$((running + 1))
done
while [ $running -gt 0 ]; do finishOne; done

if [ $store -eq 1 ]; then
  for name in "${targets[@]}"; do
    before=$(find "$here/corpus/$name" -type f | wc -l)
    "$build/fuzz/${name}_fuzz" -merge=1 "$here/corpus/$name" "$build/fuzz-work/$name" \
      >>"$build/fuzz-logs/$name.log" 2>&1 || status=1
    echo "$name: $(($(find "$here/corpus/$name" -type f | wc -l) - before)) new inputs in fuzz/corpus/$name"
  done
fi
exit $status
