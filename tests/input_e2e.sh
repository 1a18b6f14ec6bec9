#!/bin/sh
# The end-to-end test of input: input_program under its own Xvfb, without a window manager,
# driven by xdotool. A click, a double click, a drag that leaves the window with the button
# held, the wheel, Tab through nested panels, keys, and text typed beyond ASCII each reach the
# panel they are for, as the lines the panels print say.
#   input_e2e.sh PROGRAM PROBE
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -u
program=$1 probe=$2

command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed: skipped"; exit 77; }
. "$(dirname "$0")/xvfb_session.sh"

"$program" >"$work/out" 2>"$work/program.log" &
app=$!
window=$("$probe" window "$app" 10000) || { cat "$work/program.log"; fail "no window"; }

# Lines of the output read so far: each expected line is sought after the one found before.
seen=0
await() {
  i=0
  while :; do
    found=$(tail -n +$((seen + 1)) "$work/out" | grep -n -x -F -m 1 "$1" | cut -d: -f1)
    [ -n "$found" ] && break
    i=$((i + 1))
    [ $i -le 50 ] || { echo "--- output after line $seen:"; tail -n +$((seen + 1)) "$work/out"; fail "no line '$1'"; }
    sleep 0.1
  done
  seen=$((seen + found))
}
# None of the lines from the last one awaited on is $1.
absent() {
  ! tail -n +$((seen + 1)) "$work/out" | grep -q -x -F "$1" || fail "unexpected '$1'"
}

# In1 spans (20, 20) to (100, 70) of the window; Side (220, 10) to (290, 160).
xdotool mousemove --window "$window" 40 40
await "In1 enter"
await "In1 move 20,20"

xdotool click 1
for line in "Outer focus-enter" "In1 focus-enter" "In1 down L 20,20" "In1 click" "In1 up L 20,20"; do
  await "$line"
done

sleep 0.6
xdotool click --repeat 2 --delay 100 1
for line in "In1 down L 20,20" "In1 click" "In1 up L 20,20" "In1 dblclick" "In1 down L 20,20 double" "In1 up L 20,20"; do
  await "$line"
done
absent "In1 click"

# The window's client area lies at (50, 40) of the screen: (700, 500) is (630, 440) of In1.
sleep 0.6
xdotool mousedown 1
await "In1 down L 20,20"
mark=$seen
xdotool mousemove 700 500
await "In1 leave"
await "In1 move 630,440"
xdotool mouseup 1
await "In1 up L 630,440"
seen=$mark
absent "In1 click"

xdotool mousemove --window "$window" 250 80
await "Side enter"
xdotool click 4
await "Side wheel 120 30,70"
xdotool click 5
await "Side wheel -120 30,70"

# Keys go to the window under the pointer: the display has no window manager to focus one.
xdotool key Tab
await "In1 focus-exit"
await "In2 focus-enter"
xdotool key Tab
for line in "In2 focus-exit" "Outer focus-exit" "Side focus-enter"; do await "$line"; done
xdotool key shift+Tab
for line in "Side focus-exit" "Outer focus-enter" "In2 focus-enter"; do await "$line"; done

xdotool key a Return ctrl+b
for line in "In2 keydown 65" "In2 keypress 97" "In2 keyup 65" "In2 keydown 13" "In2 keypress 13" "In2 keyup 13" \
  "In2 keydown 17" "In2 keydown 66" "In2 keypress 2"; do
  await "$line"
done
# A character outside Windows-1252 arrives as '?'.
xdotool type 'é€→'
for line in "In2 keypress 233" "In2 keypress 128" "In2 keypress 63"; do await "$line"; done

"$probe" close "$window" || fail "cannot send the close request"
wait_for_end "the program after the close request"
[ $status -eq 0 ] || { cat "$work/program.log"; fail "exit status $status"; }
echo "input: click, double click, a drag out of the window, the wheel, Tab, keys and text as expected"
