#!/usr/bin/env bash
# ekiroam-levelcheck -render: one picture per floor of every level, nothing
# at all for a folder with a broken level, and a usage error without DIR.
# Usage: levelcheck_render_test.sh PATH-TO-LEVELCHECK REPO-ROOT
set -u
bin=$1
root=$2
. "$(dirname "$0")/lib.sh"
export EKIROAM_RESOURCES=$root/resources

"$bin" -render "$work/pics" "$root/tests/fixtures/render/data/levels" >"$work/out" 2>"$work/err"
rc=$?
check "render exits 0 (rc=$rc: $(cat "$work/err"))" $rc
[ "$(ls "$work/pics" | tr '\n' ' ')" = "render-0.png render-1.png " ]
ok=$?
check "one picture per floor (got: $(ls "$work/pics" 2>&1 | tr '\n' ' '))" $ok
grep -qx "2 pictures in $work/pics" "$work/out"
ok=$?
check "render names the count and the folder (got: $(cat "$work/out"))" $ok
for f in render-0 render-1; do
  [ "$(od -An -c -j1 -N3 "$work/pics/$f.png" 2>/dev/null | tr -d ' ')" = "PNG" ]
  check "$f.png is a PNG" $?
done

"$bin" -render "$work/broken" "$root/tests/fixtures/level/broken/data/levels" >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 1 ] && [ -s "$work/err" ]
ok=$?
check "a broken level fails as without -render (rc=$rc: $(cat "$work/err"))" $ok
[ ! -e "$work/broken" ]
check "a broken level writes nothing" $?

"$bin" -render >/dev/null 2>"$work/err"
rc=$?
[ $rc -eq 2 ] && grep -q "usage: ekiroam-levelcheck .*\[-render DIR\] \[FOLDER\]" "$work/err"
check "-render without DIR is a usage error (rc=$rc)" $?
finish
