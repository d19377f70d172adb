#!/usr/bin/env bash
# End-to-end checks of the game binary, run headless with the dummy SDL drivers.
# Usage: binary_test.sh PATH-TO-EKIROAM REPO-ROOT
set -u
bin=$1
root=$2
. "$(dirname "$0")/lib.sh"

# 1. -version loads nothing, so it works without a resource folder.
out=$(cd "$work" && EKIROAM_RESOURCES="$work/none" "$bin" -version 2>"$work/err")
rc=$?
check "-version exits 0 (rc=$rc, $(cat "$work/err"))" $rc
[[ "$out" =~ ^ekiroam\ [^\ ]+\ \([a-z+]+\)$ ]]
check "-version prints one version line (got: $out)" $?

# 2. A bad option prints the list and exits 2; -h exits 0.
"$bin" -nope >/dev/null 2>"$work/err"
rc=$?
[ $rc -eq 2 ] && grep -q '^Usage of ekiroam:' "$work/err"
check "unknown option exits 2 with the list (rc=$rc)" $?
"$bin" -h >"$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] && grep -q '^  -version$' "$work/out"
check "-h exits 0 with the list (rc=$rc)" $?

# 3. A fresh save: the script shoots the language screen and quits.
export XDG_CONFIG_HOME="$work/config"
(cd "$work" && EKIROAM_RESOURCES="$root/resources" "$bin" -script-timeout 60 -script "wait 10; shot menu.png; quit" >"$work/out" 2>"$work/err")
rc=$?
check "script run exits 0 (rc=$rc: $(tail -3 "$work/err"))" $rc
grep -qx 'skärmdump: menu.png' "$work/out"
ok=$?  # taken first: the message's command substitution would reset $?
check "script prints the screenshot line (got: $(cat "$work/out"))" $ok
if [ -f "$work/menu.png" ]; then
  size=$(od -An -tu1 -j16 -N8 "$work/menu.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$size" = "960x540" ]
  check "screenshot is 960x540 (got $size)" $?
else
  check "screenshot written" 1
fi

# 4. -smoke stops on its own.
EKIROAM_RESOURCES="$root/resources" "$bin" -smoke 3 -nosave >/dev/null 2>"$work/err"
rc=$?
check "-smoke 3 exits 0 (rc=$rc: $(tail -3 "$work/err"))" $rc

# 5. An unknown level ends the start with status 1 and the message.
EKIROAM_RESOURCES="$root/resources" "$bin" -level x -nosave >/dev/null 2>"$work/err"
rc=$?
[ $rc -eq 1 ] && grep -q 'kunde inte starta: okänd bana "x"$' "$work/err"
ok=$?
check "unknown -level exits 1 with the message (rc=$rc: $(tail -1 "$work/err"))" $ok

finish
