#!/usr/bin/env bash
# ekiroam-levelcheck over a folder with a broken file, a wrong id, misspelt
# keys and Japanese the dictionary cannot cut: every file is checked, every
# problem is reported naming its file, and the status is 1; a clean folder
# passes with status 0.
# Usage: levelcheck_report_test.sh PATH-TO-LEVELCHECK REPO-ROOT
set -u
bin=$1
root=$2
. "$(dirname "$0")/lib.sh"
export EKIROAM_RESOURCES=$root/resources
dir=tests/fixtures/levelcheck/levels
cd "$root" || exit 1

"$bin" "$dir" >"$work/out" 2>"$work/err"
rc=$?
check "problems and warnings give status 1 (rc=$rc)" $([ $rc -eq 1 ]; echo $?)
while IFS= read -r want; do
  grep -qxF -- "$want" "$work/out"
  check "reports: $want" $?
done <<EOF
warning: $dir/b-keys.json: timeLimitSecs: unknown key, did you mean timeLimitSec?
warning: $dir/b-keys.json: fairYen: unknown key, did you mean fareYen?
warning: $dir/b-keys.json: trains[0].schedule.intervalSecs: unknown key, did you mean intervalSec?
warning: $dir/d-words.json: sign at 2,1,0 "出口ぬぬ": no dictionary word covers ぬぬ
3 levels, 2 refused, 4 warnings
EOF
grep -qF "level: ogiltig JSON: $dir/c-broken.json:3:1: " "$work/err"
ok=$?
check "the broken file is named, with its line ($(cat "$work/err"))" $ok
grep -qF "$dir/e-wrong-id.json: level e-other: id:t stämmer inte med filnamnet" "$work/err"
check "the wrong id is named, after the broken file" $?
[ "$(grep -c "$dir/[a-z-]*\.json: " "$work/out")" -eq 4 ] && ! grep -q "a-good" "$work/out" "$work/err"
check "every line names its file, the good file has none" $?

mkdir -p "$work/empty"
"$bin" "$work/empty" >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 1 ] && grep -qF "level: inga banor i $work/empty" "$work/err"
ok=$?
check "a folder without levels is refused (rc=$rc: $(cat "$work/err"))" $ok

mkdir -p "$work/clean"
cp "$dir/a-good.json" "$work/clean/"
"$bin" "$work/clean" >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 0 ] && [ "$(cat "$work/out")" = "1 levels, 0 warnings" ] && [ ! -s "$work/err" ]
ok=$?
check "a clean folder passes (rc=$rc: $(cat "$work/out" "$work/err"))" $ok
cp "$dir/b-keys.json" "$work/clean/"
"$bin" "$work/clean" >"$work/out" 2>&1
rc=$?
[ $rc -eq 1 ] && grep -qx "2 levels, 3 warnings" "$work/out"
check "warnings alone give status 1 (rc=$rc)" $?
finish
