#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks the result the way a
# player's system would see it: the installed game starts from another
# folder without EKIROAM_RESOURCES, the desktop entry and the metainfo pass
# their validators, and the English man pages name every option.
# Usage: install_test.sh BUILD-DIR APP-ID "ICON-SIZES" VERSION DATE
set -u
build=$1
app=$2
sizes=$3
version=$4
date=$5
. "$(dirname "$0")/../e2e/lib.sh"
unset EKIROAM_RESOURCES
for tool in desktop-file-validate appstreamcli groff; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (run scripts/setup)"; exit 1; }
done

dest=$work/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1
ok=$?
check "cmake --install into DESTDIR ($(tail -2 "$work/install.log"))" $ok
usr=$dest/usr

files=(
  bin/ekiroam
  bin/ekiroam-levelcheck
  share/ekiroam/resources/data/network.json
  share/ekiroam/resources/text/jp-dictionary.json
  share/ekiroam/resources/sprites/icon.png
  share/applications/$app.desktop
  share/metainfo/$app.metainfo.xml
  share/man/man6/ekiroam.6
  share/man/man6/ekiroam-levelcheck.6
)
for s in $sizes; do files+=("share/icons/hicolor/${s}x${s}/apps/$app.png"); done
for f in "${files[@]}"; do
  [ -s "$usr/$f" ]
  check "installed $f" $?
done
for s in $sizes; do
  png=$usr/share/icons/hicolor/${s}x${s}/apps/$app.png
  got=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$got" = "${s}x${s}" ]
  check "icon ${s}x${s} has that size (got $got)" $?
done

# The installed game from a folder with no resources anywhere above it.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
out=$(cd "$elsewhere" && "$usr/bin/ekiroam" -version 2>&1)
rc=$?
[ $rc -eq 0 ] && [[ "$out" =~ ^ekiroam\ [^\ ]+\ \([a-z+]+\)$ ]]
check "installed -version (rc=$rc: $out)" $?
(cd "$elsewhere" && "$usr/bin/ekiroam" -smoke 3 >"$work/smoke.out" 2>"$work/smoke.err")
rc=$?
check "installed -smoke 3 from another folder (rc=$rc: $(tail -3 "$work/smoke.err"))" $rc
(cd "$elsewhere" && "$usr/bin/ekiroam" -nosave -script-timeout 60 -script "wait 5; shot first.png; quit" >/dev/null 2>"$work/shot.err")
rc=$?
[ $rc -eq 0 ] && [ -s "$elsewhere/first.png" ]
ok=$?
check "installed game draws its first screen (rc=$rc: $(tail -3 "$work/shot.err"))" $ok
(cd "$elsewhere" && "$usr/bin/ekiroam-levelcheck" >"$work/lc.out" 2>&1)
rc=$?
check "installed ekiroam-levelcheck finds the installed levels (rc=$rc: $(tail -2 "$work/lc.out"))" $rc

desktop-file-validate "$usr/share/applications/$app.desktop" >"$work/dfv.out" 2>&1
rc=$?
[ $rc -eq 0 ] && [ ! -s "$work/dfv.out" ]  # not even a hint
ok=$?
check "desktop-file-validate (rc=$rc: $(cat "$work/dfv.out"))" $ok
grep -qx "Exec=ekiroam" "$usr/share/applications/$app.desktop" && grep -qx "Icon=$app" "$usr/share/applications/$app.desktop"
check "desktop entry starts ekiroam with the themed icon" $?
appstreamcli validate --pedantic --no-net "$usr/share/metainfo/$app.metainfo.xml" >"$work/asv.out" 2>&1
rc=$?
check "appstreamcli validate --pedantic --no-net ($(cat "$work/asv.out"))" $rc
# The release is the project's, not the day of the build.
grep -q "<release version=\"$version\" date=\"$date\"/>" "$usr/share/metainfo/$app.metainfo.xml"
check "metainfo names the release $version of $date" $?
grep -q "<project_license>GPL-3.0-or-later AND CC-BY-SA-4.0 AND mplus</project_license>" \
  "$usr/share/metainfo/$app.metainfo.xml"
check "metainfo states the licences" $?

# The man pages: render without warnings, in English, and name every option
# of their program.
for page in ekiroam ekiroam-levelcheck; do
  groff -k -man -Tutf8 -ww -z "$usr/share/man/man6/$page.6" >"$work/groff.out" 2>&1
  [ ! -s "$work/groff.out" ]
  ok=$?
  check "$page.6 renders cleanly ($(head -3 "$work/groff.out"))" $ok
  groff -k -man -Tutf8 -P-cbou "$usr/share/man/man6/$page.6" 2>/dev/null >"$work/$page.txt"
done
opts=$("$usr/bin/ekiroam" -h 2>&1 | sed -n 's/^  -\([a-z-]*\).*/\1/p')
[ -n "$opts" ]
check "-h lists options" $?
for o in $opts; do
  grep -q -- "^ *-$o\b" "$work/ekiroam.txt"
  check "ekiroam.6 documents -$o" $?
done
grep -q "print the version and exit" "$work/ekiroam.txt" && ! grep -q "skriv ut version" "$work/ekiroam.txt"
check "ekiroam.6 describes the options in English" $?
LC_ALL=sv_SE.UTF-8 "$usr/bin/ekiroam" -h 2>&1 | grep -q "skriv ut version och avsluta"
check "-h under a Swedish locale keeps its Swedish texts" $?
LC_ALL=C "$usr/bin/ekiroam" -h 2>&1 | grep -q "print the version and exit"
check "-h under any other locale is in English" $?
for o in stats learning render; do
  grep -q -- "^ *-$o\b" "$work/ekiroam-levelcheck.txt"
  check "ekiroam-levelcheck.6 documents -$o" $?
done
finish
