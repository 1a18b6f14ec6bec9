#!/bin/sh
# The end-to-end test of `mrvform view` under its own Xvfb, without a window manager: its
# window is titled with the form's caption and shows what `mrvform render --skip-unknown`
# paints; it follows a save by rename, a picture saved over, a save in place that cannot be
# read (the last view kept with the banner of its problems over it, the error on standard
# error) and the save that heals it; resized, the form re-aligns, and the window keeps its
# place and size across saves until a save changes the form's size; 200 reloads leave its
# memory flat, with a form of some 100 kB; idle, it neither uses CPU nor wakes; the close
# request ends it with 0.
#   view_e2e.sh MRVFORM PROBE VIEW_BANNER FORM PICTURE OTHER_PICTURE
# Exit status 77 (skipped) when Xvfb is not installed.
set -u
mrvform=$1 probe=$2 view_banner=$3 form=$4 picture=$5 other_picture=$6

. "$(dirname "$0")/xvfb_session.sh"
# Freed memory goes back to the allocator at once, so that the sanitized build's memory
# shows what the program keeps.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"

cd "$work" || fail "no scratch folder"
cp "$picture" tile.bmp
cp "$form" form.dfm
variant() { sed "$1" "$form" >"$2"; }
variant 's/FGColor = clWhite/FGColor = clYellow/' yellow.dfm
# A string left open on line 20, column 15.
variant "s/Caption = 'Followed on every save'/Caption = 'Followed on every save/" broken.dfm
variant 's/ClientHeight = 150/ClientHeight = 200/; s/ClientWidth = 240/ClientWidth = 300/' big.dfm
variant 's/ClientHeight = 150/ClientHeight = 200/; s/ClientWidth = 240/ClientWidth = 300/; s/FGColor = clWhite/FGColor = clYellow/' \
  big-yellow.dfm
variant 's/ClientWidth = 240/ClientWidth = 260/' wide.dfm
render() { "$mrvform" render --skip-unknown "$1" "$2" 2>/dev/null || fail "mrvform render $1"; }

# Saves as editors make them: a new file renamed over the old one, or the old one written anew.
save_by_rename() { cp "$1" .form.dfm.new && mv .form.dfm.new form.dfm; }
save_in_place() { cat "$1" >form.dfm; }
expect_pixels() {
  "$probe" match "$window" "$2" "actual-$1.png" 5000 || {
    cp "actual-$1.png" "$2" "${TMPDIR:-/tmp}/" 2>/dev/null
    fail "$1: the window's pixels differ from $2 (actual-$1.png and $2 in ${TMPDIR:-/tmp})"
  }
}
# Waits until the view has told of n reloads on standard output.
wait_for_reloads() {
  i=0
  while [ "$(grep -c '"event": "reloaded"' view.out)" -lt "$1" ]; do
    i=$((i + 1))
    [ $i -le 1000 ] || fail "no reload $1 within 10 s: $(tail -n 3 view.err)"
    sleep 0.01
  done
}
rss() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$app/status"; }

render form.dfm expected.png
: >view.out
"$mrvform" view form.dfm >>view.out 2>view.err &
app=$!
window=$("$probe" window "$app" 10000) || { cat view.err; fail "no window"; }
expect_geometry 40 30 240 150
title=$(xprop -id "$window" -notype _NET_WM_NAME | sed 's/^_NET_WM_NAME = //')
case $title in
  '"Viewed form'*) ;;
  *) fail "title: $title" ;;
esac
expect_pixels first expected.png
grep -q '^mrvform view: skipped class TChart$' view.err || fail "the placeholder is not told of: $(cat view.err)"

render yellow.dfm expected-yellow.png
save_by_rename yellow.dfm
expect_pixels "save by rename" expected-yellow.png

cp "$other_picture" .tile.new && mv .tile.new tile.bmp
render yellow.dfm expected-other-picture.png
expect_pixels "picture saved" expected-other-picture.png

# The last good form stays in sight below the banner of the problems.
save_in_place broken.dfm
i=0
until "$probe" grab "$window" shown-broken.png && "$view_banner" shown-broken.png expected-other-picture.png 2>banner.err; do
  i=$((i + 1))
  [ $i -le 200 ] || {
    cp shown-broken.png "${TMPDIR:-/tmp}/" 2>/dev/null
    fail "broken save: $(cat banner.err) (shown-broken.png in ${TMPDIR:-/tmp})"
  }
  sleep 0.05
done
grep -qx 'form\.dfm:20:15: error: Unterminated string \[syntax\]' view.err || fail "standard error: $(cat view.err)"

render "$form" expected-healed.png
save_by_rename "$form"
expect_pixels "healing save" expected-healed.png
[ "$(grep -c "Unterminated string" view.err)" -eq 1 ] || fail "the problem is told again: $(cat view.err)"

"$probe" resize "$window" 300 200 || fail "cannot resize the window"
render big.dfm expected-big.png
expect_pixels resized expected-big.png
render big-yellow.dfm expected-big-yellow.png
save_by_rename yellow.dfm
expect_pixels "save after resizing" expected-big-yellow.png
expect_geometry 40 30 300 200
render wide.dfm expected-wide.png
save_by_rename wide.dfm
expect_pixels "save of a new size" expected-wide.png
expect_geometry 40 30 260 150

# Memory: what 180 more reloads add to the memory of the first 20, of a form of some 100 kB,
# so that a copy of it kept by each reload shows. Its weight is two panels with the picture
# inside (Bitmap.Data: its size in 4 bytes, low byte first, then the file), in hex.
payload() {
  size=$(wc -c <"$picture")
  printf '    object Payload%s: TMurvane\n      Width = 8\n      Height = 8\n      Bitmap.Data = {\n' "$1"
  {
    awk -v n="$size" 'BEGIN { for (i = 0; i < 4; i++) { printf "%02X", n % 256; n = int(n / 256) } }'
    od -An -v -tx1 "$picture" | tr -d ' \n' | tr a-f A-F
  } | fold -w 64 | sed 's/^/        /; $s/$/}/'
  printf '    end\n'
}
{ payload 1; payload 2; } >payload.txt
for v in yellow wide; do
  sed '/^    Align = alClient$/r payload.txt' $v.dfm >heavy-$v.dfm
done
[ "$(wc -c <heavy-wide.dfm)" -gt 100000 ] || fail "the heavy form has $(wc -c <heavy-wide.dfm) bytes"
"$mrvform" render --skip-unknown heavy-wide.dfm heavy.png 2>/dev/null || fail "the heavy form does not read"
reloads=$(grep -c '"event": "reloaded"' view.out)
n=0
while [ $n -lt 200 ]; do
  n=$((n + 1))
  if [ $((n % 2)) -eq 0 ]; then save_by_rename heavy-yellow.dfm; else save_by_rename heavy-wide.dfm; fi
  wait_for_reloads $((reloads + n))
  [ $n -eq 20 ] && before=$(rss)
done
after=$(rss)
[ -n "$before" ] && [ -n "$after" ] || fail "no VmRSS in /proc/$app/status"
[ $((after - before)) -le 1024 ] || fail "memory grew by $((after - before)) kB over 180 reloads ($before kB to $after kB)"

# Idle: utime + stime in clock ticks (fields 14 and 15; the name in field 2 has no blanks), and
# the times its threads gave up the processor to wait, which a loop that polls does at every
# turn, however little it computes.
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
wakes() { cat /proc/$app/task/*/status | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n }'; }
before=$(ticks) woken=$(wakes)
sleep 1
after=$(ticks)
[ $((after - before)) -le 2 ] || fail "the idle view used $((after - before)) clock ticks in one second"
woken=$(($(wakes) - woken))
[ $woken -le 10 ] || fail "the idle view woke $woken times in one second"

"$probe" close "$window" || fail "cannot send the close request"
wait_for_end "the view after the close request"
[ $status -eq 0 ] || { cat view.err; fail "exit status $status"; }
echo "view: the form as render paints it, saves by rename and in place, a picture, a broken save and its healing, resizing, flat memory over 200 reloads, idle CPU and wake-ups and the close request as expected"
