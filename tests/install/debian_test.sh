#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree the Debian way
# (dpkg-buildpackage -us -uc -b, offline, without the test libraries), then
# checks its file list, starts the packaged game headless from the unpacked
# package, and asks lintian for its verdict: no error and no warning.
# The release named in debian/changelog must be the project's.
# Usage: debian_test.sh SOURCE-DIR VERSION DATE
# Exits 77 (skipped) when the Debian build tools are missing.
set -u
src=$1
version=$2
date=$3
. "$(dirname "$0")/../e2e/lib.sh"
unset EKIROAM_RESOURCES

# The changelog's newest entry is the project's release.
got=$(cd "$src" && dpkg-parsechangelog -S Version 2>&1)
[ "$got" = "$version" ]
check "debian/changelog names version $version (got $got)" $?
got=$(date -u -d "$(cd "$src" && dpkg-parsechangelog -S Date)" +%F 2>&1)
[ "$got" = "$date" ]
check "debian/changelog is dated $date (got $got)" $?

missing=""
for tool in dpkg-buildpackage dh lintian git; do
  command -v $tool >/dev/null || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  echo "SKIPPED: the Debian package is not built here, missing:$missing (scripts/setup installs them)"
  [ $failed -eq 0 ] && exit 77
  finish
fi

# A copy of the tree as a clone would have it (committed or not, without the
# ignored build folders), so the build leaves the checkout untouched.
tree=$work/src/ekiroam
mkdir -p "$tree"
(cd "$src" && git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t "$tree")
check "copy of the source tree" $?
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=4" dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1)
rc=$?
check "dpkg-buildpackage -us -uc -b (rc=$rc: $(tail -5 "$work/build.log"))" $rc
deb=$work/src/ekiroam_${version}_$(dpkg --print-architecture).deb
changes=${deb%.deb}.changes
if [ ! -f "$deb" ]; then
  check "dpkg-buildpackage wrote $(basename "$deb")" 1
  finish
  exit
fi
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/list"
for f in /usr/games/ekiroam /usr/games/ekiroam-levelcheck \
  /usr/share/games/ekiroam/resources/data/network.json \
  /usr/share/games/ekiroam/resources/text/jp-dictionary.json \
  /usr/share/games/ekiroam/resources/text/fonts/PixelMplus12-Regular.ttf \
  /usr/share/applications/org.ekiroam.ekiroam.desktop /usr/share/metainfo/org.ekiroam.ekiroam.metainfo.xml \
  /usr/share/icons/hicolor/48x48/apps/org.ekiroam.ekiroam.png \
  /usr/share/man/man6/ekiroam.6.gz /usr/share/man/man6/ekiroam-levelcheck.6.gz \
  /usr/share/doc/ekiroam/copyright /usr/share/doc/ekiroam/changelog.gz; do
  grep -qx -- "$f" "$work/list"
  check "package holds $f" $?
done
! grep -q "^/usr/bin\|^/usr/share/ekiroam\|make-icon\|manpage\|_tests$" "$work/list"
check "nothing in /usr/bin, no content outside /usr/share/games, no build helpers" $?
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libsdl2-2.0-0* && "$depends" == *libfreetype6* ]]
check "Depends from the shared libraries ($depends)" $?

# The packaged game, unpacked: it finds its content from /usr/games.
root=$work/root
dpkg-deb -x "$deb" "$root"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && "$root/usr/games/ekiroam" -nosave -smoke 3 >"$work/smoke.out" 2>&1)
rc=$?
check "packaged game starts headless (rc=$rc: $(tail -3 "$work/smoke.out"))" $rc
(cd "$work/elsewhere" && "$root/usr/games/ekiroam-levelcheck" >"$work/lc.out" 2>&1)
rc=$?
check "packaged ekiroam-levelcheck checks the packaged levels (rc=$rc: $(tail -2 "$work/lc.out"))" $rc
zcat "$root/usr/share/man/man6/ekiroam.6.gz" | grep -q "print the version and exit"
check "packaged man page is the English one" $?

lintian --fail-on error,warning "$changes" >"$work/lintian.out" 2>&1
rc=$?
[ $rc -eq 0 ] && ! grep -q "^[EW]: " "$work/lintian.out"
ok=$?
check "lintian: no error, no warning (rc=$rc: $(grep "^[EW]: " "$work/lintian.out" | head -5))" $ok
finish
