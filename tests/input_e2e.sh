#!/bin/sh
# The end-to-end test of input: input_program under its own Xvfb, without a window manager,
# driven by xdotool. A click, a double click, a drag that leaves the window with the button
# held, the wheel, Tab through nested panels, keys, and text typed beyond ASCII each reach the
# panel they are for, as the lines the panels print say. Then, where weston is installed, on
# weston's X11 back end: a click, the wheel, Tab and a key (weston does not take the keys
# xdotool maps for text beyond the keyboard's).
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
# A character outside Windows-1252 arrives as '?'. xdotool types each on a key it maps for
# the character and maps back after it: one at a time, slowly, so that the program reads the
# key while it is still mapped, even under load.
for typed in 'é 233' '€ 128' '→ 63'; do
  xdotool type --delay 300 "${typed% *}"
  await "In2 keypress ${typed#* }"
done

"$probe" close "$window" || fail "cannot send the close request"
wait_for_end "the program after the close request"
[ $status -eq 0 ] || { cat "$work/program.log"; fail "exit status $status"; }
echo "input on X11: click, double click, a drag out of the window, the wheel, Tab, keys and text as expected"

for tool in weston weston-info; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: no run on weston"; exit 0; }
done
. "$(dirname "$0")/weston_session.sh"
start_weston --backend=x11-backend.so --use-pixman --width=800 --height=600 --scale=1 --no-config
find_output screen0
# No leak check in the sanitized build, as in wayland_e2e.sh: what libdecor and the GL driver
# leave is no library's a suppression could name.
env -u DISPLAY WAYLAND_DISPLAY="$socket" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$program" >"$work/out" 2>"$work/program.log" &
app=$!
seen=0
# Weston's X11 back end does not always follow a move within its window, but takes the
# pointer's place anew as it enters: each move comes from outside.
point() { xdotool mousemove $((width + 50)) 10 sleep 0.1 mousemove --window "$output" "$1" "$2" sleep 0.2; }
# Weston places the window itself: the pointer goes over the output until a panel or the form
# says where it is, which gives the window's place.
wx=
for pass in 1 2 3; do
  for y in 100 200 300 400 500; do
    for x in 100 250 400 550 700; do
      point $x $y
      line=$(grep " move " "$work/out" | tail -n 1)
      [ -n "$line" ] || continue
      set -- $line
      case $1 in
        Outer) ox=10 oy=10 ;; In1) ox=20 oy=20 ;; In2) ox=110 oy=20 ;; Side) ox=220 oy=10 ;; *) ox=0 oy=0 ;;
      esac
      at=$3
      wx=$((x - ox - ${at%,*})) wy=$((y - oy - ${at#*,}))
      break 3
    done
  done
done
[ -n "$wx" ] || { cat "$work/program.log"; fail "on weston: the pointer found no window"; }
point $((wx + 40)) $((wy + 40))
await "In1 move 20,20"
xdotool click 1
for line in "In1 focus-enter" "In1 down L 20,20" "In1 click" "In1 up L 20,20"; do await "$line"; done
point $((wx + 250)) $((wy + 80))
await "Side enter"
xdotool click 5
await "Side wheel -120 30,70"
xdotool key Tab a
for line in "In1 focus-exit" "In2 focus-enter" "In2 keydown 65" "In2 keypress 97" "In2 keyup 65"; do await "$line"; done
kill "$app"
wait_for_end "the program on weston after SIGTERM"
[ $status -eq 0 ] || { cat "$work/program.log"; fail "on weston: exit status $status after SIGTERM"; }
stop_weston
echo "input on weston: click, the wheel, Tab and a key as expected"
