#!/bin/sh
# `mrvform view --png` without a display: the first read writes the picture `mrvform render
# --skip-unknown` writes, and says so on standard output; a save that cannot be read leaves
# the picture as it was and gives a "problems" line with the place of each problem; the next
# good save writes the picture anew; SIGTERM ends the view with 0, leaving no file behind.
#   view_png.sh MRVFORM FORM PICTURE
. "$(dirname "$0")/view_scratch.sh"
mkdir view
cp "$form" view/form.dfm
cp "$picture" view/tile.bmp
cd view || fail "no folder for the view"
sed 's/FGColor = clWhite/FGColor = clYellow/' form.dfm >../yellow.dfm
sed "s/Caption = 'Followed on every save'/Caption = 'Followed on every save/" form.dfm >../broken.dfm
"$mrvform" render --skip-unknown form.dfm ../expected.png 2>/dev/null || fail "mrvform render"
"$mrvform" render --skip-unknown ../yellow.dfm ../expected-yellow.png 2>/dev/null || fail "mrvform render"

# Waits until standard output holds n lines.
wait_for_events() {
  i=0
  while [ "$(wc -l <../events)" -lt "$1" ]; do
    i=$((i + 1))
    [ $i -le 1000 ] || fail "no event $1 within 10 s: $(cat ../events ../errors)"
    sleep 0.01
  done
}
event() { sed -n "$1p" ../events; }

: >../events
"$mrvform" view --png out.png form.dfm >>../events 2>../errors &
view=$!
wait_for_events 1
event 1 | grep -Eq '^\{"event": "reloaded", "ms": [0-9]+\.[0-9], "skipped": \["class TChart"\]\}$' ||
  fail "first event: $(event 1)"
cmp -s out.png ../expected.png || fail "out.png is not what render writes"

cat ../broken.dfm >form.dfm
wait_for_events 2
problem='{"file": "form.dfm", "line": 20, "column": 15, "offset": 395, "severity": "error", '
problem=$problem'"message": "Unterminated string", "code": "syntax"}'
[ "$(event 2)" = "{\"event\": \"problems\", \"problems\": [$problem]}" ] || fail "second event: $(event 2)"
grep -qx 'form\.dfm:20:15: error: Unterminated string \[syntax\]' ../errors || fail "standard error: $(cat ../errors)"
cmp -s out.png ../expected.png || fail "a save that cannot be read changed out.png"

cp ../yellow.dfm .form.new && mv .form.new form.dfm
wait_for_events 3
event 3 | grep -Eq '^\{"event": "reloaded", "ms": [0-9]+\.[0-9]' || fail "third event: $(event 3)"
cmp -s out.png ../expected-yellow.png || fail "out.png is not what render writes of the new save"

kill -TERM "$view"
wait "$view"
status=$?
view=
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"
[ "$(ls -A | sort | tr '\n' ' ')" = "form.dfm out.png tile.bmp " ] || fail "files left: $(ls -A)"
echo "view --png: the picture of each good save, the JSON lines, a broken save told and kept out, SIGTERM"
