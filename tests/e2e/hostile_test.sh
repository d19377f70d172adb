#!/usr/bin/env bash
# Damaged resource folders, saves and options against the real binaries: each
# case must end the start with a clear message and the right exit status,
# never hang, crash or write over what it could not read.
# Usage: hostile_test.sh PATH-TO-EKIROAM PATH-TO-LEVELCHECK REPO-ROOT
set -u
bin=$1
checker=$2
root=$3
. "$(dirname "$0")/lib.sh"
export XDG_CONFIG_HOME="$work/config"
first=001-flygplatsen

# A copy of the resource folder made of links; a case replaces what it breaks.
resources() {
  rm -rf "$work/res"
  cp -rs "$root/resources" "$work/res"
}
# expect NAME STATUS TEXT CMD...: CMD exits with STATUS within 20 s and its
# standard error holds TEXT.
expect() {
  local name=$1 want=$2 text=$3
  shift 3
  local cmd=("$@")
  # timeout runs programs, not shell functions: the game case spelled out.
  [ "$1" = game ] && cmd=("${gameCmd[@]}" "${@:2}")
  timeout 20 "${cmd[@]}" >"$work/out" 2>"$work/err"
  local rc=$?
  [ $rc -eq "$want" ] && grep -qF -- "$text" "$work/err"
  ok=$?
  check "$name (rc=$rc, want $want: $(tail -2 "$work/err" | head -c 300))" $ok
}
gameCmd=(env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/save.json" -smoke 2)
game() { "${gameCmd[@]}" "$@"; }

# Levels: the id is the file name, once; a folder without levels is an error.
resources
cp "$root/resources/data/levels/$first.json" "$work/res/data/levels/000-other.json"
expect "id differs from the file name" 1 \
  "kunde inte starta: level $first: id:t stämmer inte med filnamnet \"000-other.json\" (ska vara \"000-other\")" game
expect "the checker refuses it too" 1 "level $first: id:t stämmer inte med filnamnet" "$checker" "$work/res/data/levels"
resources
cp "$root/resources/data/levels/$first.json" "$work/res/data/levels/zzz.json"
expect "one id in two files" 1 "level $first: samma id i \"$first.json\" och \"zzz.json\"" game
expect "the checker refuses it too" 1 "level $first: samma id i" "$checker" "$work/res/data/levels"
resources
rm "$work/res/data/levels/"*.json
expect "an empty levels folder" 1 "kunde inte starta: level: inga banor i $work/res/data/levels" game

# Bytes: junk after a NUL, trailing data and bad UTF-8 are errors naming the
# file and the place, in the game and the checker alike, on one valid line.
lvl=$work/res/data/levels/$first.json
for c in 'nul|{"id": "x"}\0junk|1:12: NUL-byte vid offset 11' \
  'trailing|{"id": "x"}\n\n ]|3:2: data efter JSON-värdet vid offset 14' \
  'utf8|{"id": "\377\300\n|1:9: syntax error'; do
  IFS='|' read -r name bytes text <<<"$c"
  resources
  rm "$lvl"
  printf "$bytes" >"$lvl"
  expect "a level with $name" 1 "kunde inte starta: level: ogiltig JSON: $lvl:$text" game
  expect "the checker refuses it too" 1 "level: ogiltig JSON: $lvl:$text" "$checker" "$work/res/data/levels"
  [ "$(wc -l <"$work/err")" -eq 1 ] && iconv -f UTF-8 -t UTF-8 "$work/err" >/dev/null
  check "the $name message is one valid UTF-8 line" $?
done
resources
mkfifo "$work/bad
name.json"
expect "a file name with a line break is printed on one line" 1 \
  'kunde inte starta: read '"$work"'/bad\nname.json: not a regular file' \
  env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/bad
name.json" -smoke 2
[ "$(wc -l <"$work/err")" -eq 1 ]
ok=$?
check "one line ($(wc -l <"$work/err"))" $ok

# Levels the game cannot play are refused by the game and the checker alike:
# a grid past the size bound, a right train that never comes in time, a side
# level without its parent, a gap in the main orders; a character the fonts
# lack is an error of the checker.
broken() {  # broken NAME PYTHON-EXPRESSION-ON-j
  resources
  rm "$lvl"
  python3 - "$root/resources/data/levels/$first.json" "$lvl" "$2" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
exec(sys.argv[3])
json.dump(j, open(sys.argv[2], "w"), ensure_ascii=False)
PY
}
for c in \
  "1000×1000 grid|j['floors'] = [{'grid': ['S' + 'P' + 'G' * 998] + ['.' * 1000] * 999}]|level $first: 1000000 rutor på 1 våningar, högst 32768 går" \
  "1×2000 grid|j['floors'] = [{'grid': ['S'] + ['.'] * 1999}]|level $first: rutnätet är 1×2000 rutor, högst 1024×1024 går" \
  "1×1000000 grid|j['floors'] = [{'grid': ['S'] + ['.'] * 999999}]|level: read $lvl: file too large (more than 4194304 bytes)" \
  "right train after 31 years|[t['schedule'].update(offsetSec=1e9) for t in j['trains']]|level $first: inget rätt tåg kommer inom 3600 s" \
  "right train once only|[t['schedule'].update(intervalSec=1e308) for t in j['trains']]|level $first: inget rätt tåg kommer inom 3600 s" \
  "missing parent|j['kind'] = 'side'; j['parent'] = 'nowhere'|level $first: parent \"nowhere\" finns inte" \
  "gap in the orders|j['order'] = 40|level $first: order 40, men ingen huvudbana har order 39" \
  "negative reward|j['rewards'] = {'skillPoints': -1}|level $first: rewards.skillPoints är -1, ska vara 0 eller mer" \
  "reward item no catalogue has|j['rewards'] = {'items': ['nope']}|level $first: rewards.items: okänt föremål \"nope\"" \
  "shop item no catalogue has|j['shop'] = ['power-bnk']|level $first: shop: okänt föremål \"power-bnk\""; do
  IFS='|' read -r name patch text <<<"$c"
  broken "$name" "$patch"
  expect "a level with a $name" 1 "kunde inte starta: $text" game
  expect "the checker refuses it too" 1 "$text" "$checker" "$work/res/data/levels"
done
broken glyph "j['signs'][0]['text']['en'] = 'Trains \u2603'"
timeout 20 "$checker" "$work/res/data/levels" >"$work/out" 2>&1
rc=$?
[ $rc -eq 1 ] && grep -qF "error: $first sign (7,1,0) (en): \"☃\" has no glyph in PixelMplus10-Regular.ttf" "$work/out"
ok=$?
check "the checker refuses a character the fonts lack (rc=$rc: $(grep -m1 error "$work/out"))" $ok

# Fonts: cut to a tenth (every glyph blank), or with a giant em.
resources
font=$work/res/text/fonts/PixelMplus10-Regular.ttf
rm "$font"
head -c $(($(stat -Lc %s "$root/resources/text/fonts/PixelMplus10-Regular.ttf") / 10)) \
  "$root/resources/text/fonts/PixelMplus10-Regular.ttf" >"$font"
expect "a font cut to a tenth" 1 "kunde inte starta: font PixelMplus10-Regular.ttf: tecknet \"A\" går inte att rita" game
rm "$font"
cp "$root/tests/fixtures/gfx/giant-glyph.ttf" "$font"
expect "a font with a giant em" 1 "kunde inte starta: font PixelMplus10-Regular.ttf: radhöjden" game

# UI texts: a wrong type in either language's file stops the start naming the
# file and the key, whichever language the player has chosen.
for code in sv en; do
  resources
  rm "$work/res/text/$code.json"
  python3 - "$root/resources/text/$code.json" "$work/res/text/$code.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
j["title.start"] = 5
json.dump(j, open(sys.argv[2], "w"), ensure_ascii=False)
PY
  timeout 20 env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/save.json" -smoke 2 2>"$work/err"
  rc=$?
  [ $rc -eq 1 ] &&
    grep -qF "kunde inte starta: res: text/$code.json: nyckeln \"title.start\": väntade text, fick tal" "$work/err"
  ok=$?
  check "a number for a text in $code.json (rc=$rc: $(tail -1 "$work/err" | head -c 300))" $ok
done

# Sprites: a tile sheet one pixel high.
resources
rm "$work/res/sprites/tiles.png"
python3 - "$work/res/sprites/tiles.png" <<'PY'
import struct, sys, zlib
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
w = 336
raw = b'\0' + b'\x80\x80\x80\xff' * w
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, 1, 8, 6, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
open(sys.argv[1], 'wb').write(png)
PY
expect "a tile sheet 1 px high" 1 "kunde inte starta: tiles.png är 1 px hög, behöver minst 16" game

# A resource past its kind's size limit is refused before it is read (a
# sparse 1.9 GB sound used to be read whole).
resources
rm "$work/res/sound/confirm.wav"
truncate -s 1900M "$work/res/sound/confirm.wav"
expect "a 1.9 GB sound" 1 \
  "kunde inte starta: res: read $work/res/sound/confirm.wav: file too large (more than 67108864 bytes)" \
  env EKIROAM_RESOURCES="$work/res" "$bin" -save "$work/save.json" -smoke 2  # with sound: muted it is never read

# Special files: a FIFO in place of a resource or of the save fails at once.
resources
rm "$work/res/text/jp-dictionary.json"
mkfifo "$work/res/text/jp-dictionary.json"
expect "a FIFO for the dictionary" 1 "jp-dictionary.json: not a regular file" game
resources
mkfifo "$work/fifo.json"
expect "a FIFO for the save" 1 "kunde inte starta: read $work/fifo.json: not a regular file" \
  env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/fifo.json" -smoke 2

# Saves: a newer version names the file and is left as it was.
echo '{"version": 2}' >"$work/newer.json"
expect "a save from a newer version" 1 \
  "kunde inte starta: sparfilen $work/newer.json är från en nyare version (2 > 1)" \
  env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/newer.json" -smoke 2
[ "$(cat "$work/newer.json")" = '{"version": 2}' ]
check "the newer save is kept" $?

# A save path that is a link stays one; its target gets the new state.
mkdir -p "$work/real"
echo '{}' >"$work/real/save.json"
ln -s real/save.json "$work/link.json"
EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/link.json" -script-timeout 20 \
  -script "wait 2; press enter; wait 2; press p; wait 2; quit" >/dev/null 2>"$work/err"
rc=$?
[ $rc -eq 0 ] && [ -L "$work/link.json" ] && grep -q '"phone": true' "$work/real/save.json"
ok=$?
check "a linked save stays a link (rc=$rc: $(tail -1 "$work/err"))" $ok
[ -z "$(ls "$work/real" | grep -v '^save.json\(.lock\)\?$')" ]  # the lock file stays, unlocked
ok=$?
check "no temporary file beside the target ($(ls "$work/real"))" $ok

# Over the file-size limit the save fails cleanly: the game goes on, says so,
# keeps the old file and leaves no temporary file (it used to die of SIGXFSZ).
words=$(seq -f 'w%g' 1 5000 | paste -sd,)
EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/big.json" -know "$words" -script-timeout 20 \
  -script "wait 2; press enter; wait 2; press enter; wait 2; quit" >/dev/null 2>&1
cp "$work/big.json" "$work/big.before"
(ulimit -f 40; EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/big.json" -script-timeout 20 \
  -script "wait 2; press enter; wait 2; press p; wait 2; quit" >/dev/null 2>"$work/err")
rc=$?
[ $rc -eq 0 ] && grep -q 'kunde inte spara: write .*big.json.tmp\.[0-9a-f.]*: file too large' "$work/err"
ok=$?
check "a save over the file-size limit fails cleanly (rc=$rc: $(tail -1 "$work/err"))" $ok
cmp -s "$work/big.json" "$work/big.before" && [ -z "$(ls "$work" | grep 'big.json.tmp')" ]
check "the old save is kept and no temporary file is left" $?

# Nothing that is not ours is replaced: the save itself (by name or through a
# link), a FIFO, a folder and a read-only file stay as they were.
for _ in 1 2; do  # the second start's save keeps the first as the backup
  EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/mine.json" -script-timeout 20 \
    -script "wait 2; press enter; wait 2; press p; wait 2; quit" >/dev/null 2>&1
done
cp "$work/mine.json" "$work/mine.before"
cp "$work/mine.json.bak" "$work/mine.bak.before"
ln -s mine.json "$work/mine-link.txt"
for target in "$work/mine.json" "$work/mine-link.txt" "$work/mine.json.bak"; do
  expect "-export-words onto the save ($(basename "$target"))" 1 "ordlista: $target är sparfilen"     env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/mine.json" -export-words "$target"
done
cmp -s "$work/mine.json" "$work/mine.before" && [ -L "$work/mine-link.txt" ] &&
  cmp -s "$work/mine.json.bak" "$work/mine.bak.before"
check "the save and its backup are kept" $?
mkfifo "$work/deck.fifo"
mkdir "$work/deck.dir"
echo kept >"$work/deck.ro" && chmod 444 "$work/deck.ro"
for target in deck.fifo deck.dir; do
  expect "-export-words onto $target" 1 "write $work/$target: not a regular file"     env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/mine.json" -export-words "$work/$target"
done
expect "-export-words onto a read-only file" 1 "write $work/deck.ro: read-only file"   env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/mine.json" -export-words "$work/deck.ro"
expect "shot onto a FIFO" 1 "deck.fifo: not a regular file"   game -smoke 0 -script-timeout 20 -script "wait 2; shot $work/deck.fifo; quit"
[ -p "$work/deck.fifo" ] && [ -d "$work/deck.dir" ] && [ "$(cat "$work/deck.ro")" = kept ]
check "the FIFO, the folder and the read-only file are left as they were" $?

# One game per save: a second one is refused while the first runs.
EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/mine.json" -script-timeout 30 -script "wait 1200; quit"   >/dev/null 2>&1 &
firstPid=$!
for _ in $(seq 50); do [ -e "$work/mine.json.lock" ] && break; sleep 0.1; done
sleep 0.5
expect "a second game on one save" 1   "kunde inte starta: sparfilen $work/mine-link.txt används redan av ett annat spel"   env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/mine-link.txt" -smoke 2
kill $firstPid
wait $firstPid 2>/dev/null
expect "the next game after it starts" 0 "" env EKIROAM_RESOURCES="$work/res" "$bin" -mute -save "$work/mine.json" -smoke 2

# Options and scripts.
expect "-scale no window can have" 2 "invalid value \"2147483647\" for flag -scale: value out of range (at most 50)" \
  "$bin" -scale 2147483647
grep -q '^  -scale int$' "$work/err"
check "the error shows the option's line" $?
expect "a script waiting longer than its time" 1 \
  "script: inte klart efter 2 s, fastnade i steg 2 av 3: \"waitover\"" \
  game -smoke 0 -level "$first" -seed 1 -script-timeout 2 -script "wait 2; waitover; quit"
# A script longer than one argument may be (128 KiB) comes from a file.
{
  for _ in $(seq 20000); do printf ';;;;;;;;;;'; done
  printf 'wait 3; shot long.png; quit\n'
} >"$work/long.txt"
(cd "$work" && EKIROAM_RESOURCES="$work/res" "$bin" -mute -nosave -script-timeout 20 -script @long.txt >"$work/out" 2>"$work/err")
rc=$?
[ $rc -eq 0 ] && grep -qx 'skärmdump: long.png' "$work/out" && [ -s "$work/long.png" ]
ok=$?
check "-script @FILE with a $(stat -c %s "$work/long.txt")-byte script (rc=$rc: $(tail -1 "$work/err"))" $ok
expect "-script @FILE that is missing" 1 "kunde inte starta: script: open $work/none.txt: no such file or directory" \
  game -script @"$work/none.txt"

finish
