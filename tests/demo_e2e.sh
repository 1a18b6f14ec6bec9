#!/bin/sh
# The end-to-end test of the demo under its own Xvfb, without a window manager, after the
# pattern of e2e_window.sh. The real MrvDemo: exactly one window, titled, placed and sized as
# its description says, not resizable, framed as a dialog, showing the pixels of `mrvform
# render`, ended with status 0 by the window manager's close request and leaving no window, and
# ended so, silently, when another client destroys its window;
# once more on a screen of 192 pixels per inch (MURVANE_DPI), twice the size. The test builds
# without a description and with a broken picture: one error box (their probe prints it),
# no window while it is up, no main form, status 1. The X server's end under the running demo
# ends it with status 1, saying which display went away.
#   demo_e2e.sh MRVDEMO WITHOUT_FORM BROKEN_PICTURE PROBE MRVFORM DESCRIPTION
# Exit status 77 (skipped) when Xvfb is not installed.
set -u
demo=$1 without_form=$2 broken_picture=$3 probe=$4 mrvform=$5 description=$6

. "$(dirname "$0")/xvfb_session.sh"

# The top-level windows that are on the screen.
viewable() {
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r w; do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$w"
  done
}

"$mrvform" render "$description" "$work/expected.png" || fail "mrvform render"

start_window "$demo"
expect_geometry 270 104 420 265
title=$(xprop -id "$window" -notype _NET_WM_NAME | sed 's/^_NET_WM_NAME = //')
[ "$title" = '"TMurvanes all around .."' ] || fail "title: $title"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
echo "$hints" | grep -q 'program specified minimum size: 420 by 265' || fail "minimum size: $hints"
echo "$hints" | grep -q 'program specified maximum size: 420 by 265' || fail "maximum size: $hints"
# A dialog's frame: the dialog window type, and motif hints that allow moving and closing
# alone (functions 0x24) and ask for border, title and window menu (decorations 0x1a), so no
# minimise or maximise box.
type=$(xprop -id "$window" -notype _NET_WM_WINDOW_TYPE)
[ "$type" = "_NET_WM_WINDOW_TYPE = _NET_WM_WINDOW_TYPE_DIALOG" ] || fail "window type: $type"
motif=$(xprop -id "$window" -notype _MOTIF_WM_HINTS)
[ "$motif" = "_MOTIF_WM_HINTS = 0x3, 0x24, 0x1a, 0x0, 0x0" ] || fail "motif hints: $motif"

"$probe" match "$window" "$work/expected.png" "$work/actual.png" 5000 || {
  cp "$work/actual.png" "$work/expected.png" "${TMPDIR:-/tmp}/" 2>/dev/null
  fail "the window's pixels differ from mrvform render (actual.png and expected.png in ${TMPDIR:-/tmp})"
}
[ "$(viewable)" = "$window" ] || fail "windows on the screen: $(viewable | tr '\n' ' ')"

"$probe" close "$window" || fail "cannot send the close request"
wait_for_end MrvDemo
[ $status -eq 0 ] || { cat "$work/program.log"; fail "exit status $status"; }
[ -z "$(viewable)" ] || fail "a window is left: $(viewable | tr '\n' ' ')"

# Destroyed by another client, as a window killer does: the end of a close, with nothing to say.
start_window "$demo"
"$probe" destroy "$window" || fail "cannot destroy the window"
wait_for_end "MrvDemo after its window was destroyed"
[ $status -eq 0 ] || { cat "$work/program.log"; fail "exit status $status after the window was destroyed"; }
[ ! -s "$work/program.log" ] || fail "after the window was destroyed: $(cat "$work/program.log")"

# On a screen of twice the classic density: the same place, twice the client size, and the
# pixels of `mrvform render --dpi 192`.
"$mrvform" render --dpi 192 "$description" "$work/expected192.png" || fail "mrvform render --dpi 192"
export MURVANE_DPI=192
start_window "$demo"
expect_geometry 270 104 840 530
"$probe" match "$window" "$work/expected192.png" "$work/actual192.png" 5000 || {
  cp "$work/actual192.png" "$work/expected192.png" "${TMPDIR:-/tmp}/" 2>/dev/null
  fail "at 192 pixels per inch the window's pixels differ from mrvform render (actual192.png and expected192.png in ${TMPDIR:-/tmp})"
}
"$probe" close "$window" || fail "cannot send the close request"
wait_for_end "MrvDemo at 192 pixels per inch"
[ $status -eq 0 ] || { cat "$work/program.log"; fail "exit status $status at 192 pixels per inch"; }
unset MURVANE_DPI

# Each program shows its box and stays until it is answered: while it is up no window of the
# program is on the screen (once the program has ended, the server has destroyed them all).
mkfifo "$work/answer"
for case in "$without_form:Resource TFORM1 not found" "$broken_picture:Bitmap image is not valid"; do
  program=${case%%:*} says=${case#*:} name=$(basename "${case%%:*}")
  "$program" <"$work/answer" >"$work/out" 2>"$work/err" &
  app=$!
  exec 4>"$work/answer"
  i=0
  until [ -s "$work/out" ]; do
    i=$((i + 1))
    [ $i -le 100 ] && kill -0 "$app" 2>/dev/null || { cat "$work/err"; fail "$name showed no box"; }
    sleep 0.1
  done
  [ -z "$(viewable)" ] || fail "$name shows a window beside its error box: $(viewable | tr '\n' ' ')"
  echo >&4
  exec 4>&-
  wait_for_end "$name"
  [ $status -eq 1 ] || { cat "$work/err"; fail "$name: exit status $status"; }
  [ "$(wc -l <"$work/out")" -eq 2 ] || fail "$name printed: $(cat "$work/out")"
  box=$(sed -n 1p "$work/out")
  case $box in
    "error box \"$name\": "*"$says"*" | Form1 null") ;;
    *) fail "$name: $box" ;;
  esac
  [ "$(sed -n 2p "$work/out")" = "WinMain returned 0 | main form none | exit 1" ] || fail "$name: $(sed -n 2p "$work/out")"
done

# The X server killed under the running demo: it says which display went away, status 1.
start_window "$demo"
kill "$xvfb"
wait "$xvfb" 2>/dev/null
xvfb=
wait_for_end "MrvDemo after the end of its X display"
[ $status -eq 1 ] || { cat "$work/program.log"; fail "exit status $status after the end of the X display"; }
grep -q "^MrvDemo: The X display $DISPLAY went away$" "$work/program.log" ||
  fail "after the end of the X display: $(cat "$work/program.log")"
echo "demo: one fixed window as described, its pixels, the close request, the destroyed window, twice the size at 192 pixels per inch; missing and broken descriptions shown in one error box with no window, status 1; the end of the X display, status 1"
