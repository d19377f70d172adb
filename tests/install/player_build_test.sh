#!/usr/bin/env bash
# A player's build: -DEKIROAM_TESTS=OFF configures with find_package unable
# to find GoogleTest or Google Benchmark, and builds the game and the
# checker, which then run.
# Usage: player_build_test.sh SOURCE-DIR
set -u
src=$1
. "$(dirname "$0")/../e2e/lib.sh"
unset EKIROAM_RESOURCES
b=$work/build
cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release -DEKIROAM_TESTS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/cfg.log" 2>&1
rc=$?
check "configure without the test libraries (rc=$rc: $(tail -5 "$work/cfg.log"))" $rc
# A find_package that ran would leave its _DIR or its details in the cache.
! grep -Eq "^(GTest|benchmark)_DIR:|^FIND_PACKAGE_MESSAGE_DETAILS_(GTest|benchmark):" "$b/CMakeCache.txt"
ok=$?
check "nothing of GoogleTest or Google Benchmark in the cache ($(grep -m3 -E "^(GTest|benchmark)_DIR:" "$b/CMakeCache.txt"))" $ok
cmake --build "$b" -j4 --target ekiroam ekiroam-levelcheck >"$work/build.log" 2>&1
rc=$?
check "build the game and the checker (rc=$rc: $(tail -5 "$work/build.log"))" $rc
"$b/ekiroam" -version >"$work/v.out" 2>&1
ok=$?
check "the game runs ($(cat "$work/v.out"))" $ok
"$b/ekiroam-levelcheck" "$src/resources/data/levels" >"$work/lc.out" 2>&1
rc=$?
check "the checker runs (rc=$rc: $(tail -2 "$work/lc.out"))" $rc
[ ! -e "$b/core_tests" ] && [ ! -e "$b/bench" ]
check "no test or benchmark programs configured" $?
finish
