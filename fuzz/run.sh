#!/usr/bin/env bash
# Runs fuzz targets from a build folder made with -DEKIROAM_FUZZ=ON.
#   fuzz/run.sh BUILD SECONDS TARGET...   (targets: format json level ...)
# Extra libFuzzer flags for every target may be given in FUZZ_FLAGS.
# Each target runs as its own process; new inputs go to BUILD/fuzz-work/NAME,
# crashes to BUILD/fuzz-artifacts/NAME, logs to BUILD/fuzz-logs/NAME.log.
set -euo pipefail
build=$1 seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
pids=()
for name in "$@"; do
  mkdir -p "$build/fuzz-work/$name" "$build/fuzz-artifacts/$name" "$build/fuzz-logs"
  dict=()
  if [ -f "$here/$name.dict" ]; then dict=(-dict="$here/$name.dict"); fi
  "$build/fuzz/${name}_fuzz" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 ${FUZZ_FLAGS:-} -artifact_prefix="$build/fuzz-artifacts/$name/" \
    "$build/fuzz-work/$name" "$here/corpus/$name" >"$build/fuzz-logs/$name.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
