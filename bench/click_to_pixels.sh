#!/bin/sh
# Click to pixels on the screen: how long a click on a panel takes, under an Xvfb of its own,
# from the moment the X server takes the press that `xdotool click` sends until the window
# shows what the panel's OnClick handler changed (examples/event_form: the light switches,
# its caption and colour change). The X11 probe of the tests hears of the press through
# XInput 2's raw events, as the program is told of it, then looks at the window without pause
# until it shows exactly what event_form_render paints. Beside it, how long xdotool took to
# start and send the press, which is not counted. Each click and the medians, in milliseconds.
#   bench/click_to_pixels.sh BUILD [CLICKS]
set -u
build=$(cd "$1" && pwd) clicks=${2:-25}
probe=$build/bin/x11_probe program=$build/bin/event_form oracle=$build/bin/event_form_render

. "$(dirname "$0")/../tests/xvfb_session.sh"
cd "$work" || fail "no scratch folder"
"$oracle" off.png && "$oracle" click on.png >/dev/null || fail "event_form_render"

"$program" >clicks.out 2>program.err &
app=$!
window=$("$probe" window "$app" 10000) || { cat program.err; fail "no window"; }
"$probe" match "$window" off.png actual.png 5000 || fail "the window does not show the form"
# On the light panel, in the window's client pixels.
xdotool mousemove --window "$window" 86 63 || fail "xdotool cannot move the pointer"

i=0
while [ $i -lt "$clicks" ]; do
  i=$((i + 1))
  if [ $((i % 2)) -eq 1 ]; then next=on; else next=off; fi
  "$probe" click "$window" "$next.png" 5000 xdotool click 1 >>times || fail "click $i is not on the screen"
  # Past the double-click time, so that every click is a click of its own.
  sleep 0.6
done
column() { cut -d' ' -f"$1" times | sort -n | sed -n "$((($(wc -l <times) + 1) / 2))p"; }
echo "press to pixels on the screen, ms: $(cut -d' ' -f1 times | tr '\n' ' ')"
echo "xdotool's start to the press, ms:  $(cut -d' ' -f2 times | tr '\n' ' ')"
echo "medians of $clicks clicks: $(column 1) ms from the press to the screen (xdotool took $(column 2) ms to send it)"
"$probe" close "$window"
wait_for_end "the example"
