#!/bin/sh
# The end-to-end test of the demo on a Wayland compositor: weston, on an Xvfb of its own that
# only weston uses, with the demo given no DISPLAY. At output scale 1 weston's screenshot holds
# the demo's window pixel for pixel as `mrvform render` draws it, and a click on the close
# button of the frame libdecor draws ends it with status 0; at scale 2 it holds the window as
# rendered at 192 pixels per inch, the app id names the desktop entry, and the end of the
# compositor ends the demo, and `mrvform view`, with status 1, saying which compositor was lost.
# With two outputs of scales 2 and 1, the window opens at the larger scale and, once on the
# output of scale 1, is laid out again as at 96; SIGTERM ends it with status 0. A headless
# weston, which has no seat, does not crash the demo: it says why it opens no window there and
# ends with status 1, or opens it on X11 where DISPLAY is set.
#   wayland_e2e.sh MRVDEMO SCREENSHOT_PROBE X11_PROBE MRVFORM DESCRIPTION
# Exit status 77 (skipped) when Xvfb, weston, weston-screenshooter or xdotool is not installed.
set -u
demo=$1 shots=$2 probe=$3 mrvform=$4 description=$5

for tool in weston weston-screenshooter weston-info xdotool; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
. "$(dirname "$0")/xvfb_session.sh"

. "$(dirname "$0")/weston_session.sh"

# Weston draws the pointer into its screenshots: it goes onto the panel at the top of the
# output (screen0 unless named), where no window is placed; new windows open on that output.
# The output's X11 window in $output.
park_pointer() {
  find_output "${1:-screen0}"
  # The outputs' windows all lie at (0, 0) on the display: the one the pointer is for on top.
  xdotool windowraise "$output" mousemove --window "$output" $((width / 2)) 2
}

# The demo on the compositor, with no X display to fall back to (and the variables given).
# In the sanitized build no leak check: SDL unloads libdecor, its plug-in and the GL driver
# before it, and what they leave is then no library's a suppression could name.
start_demo() {
  env -u DISPLAY WAYLAND_DISPLAY="$socket" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" "$demo" \
    2>"$work/program.log" &
  app=$!
}

# Waits until a screenshot shows the picture pixel for pixel: its place in $x, $y.
expect_on_screen() {
  mkdir -p "$work/shots"
  i=0
  while :; do
    rm -f "$work/shots"/*.png
    (cd "$work/shots" && WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>&1)
    shot=$(ls "$work/shots"/*.png 2>/dev/null | head -n 1)
    if [ -n "$shot" ] && place=$("$shots" find "$shot" "$1"); then
      x=${place% *} y=${place#* }
      return 0
    fi
    i=$((i + 1))
    if [ $i -gt 60 ]; then
      [ -n "$shot" ] && cp "$shot" "${TMPDIR:-/tmp}/wayland-$2.png" 2>/dev/null
      cat "$work/program.log"
      fail "$2: the screenshot does not hold the window as rendered (${TMPDIR:-/tmp}/wayland-$2.png)"
    fi
    kill -0 "$app" 2>/dev/null || { cat "$work/program.log"; fail "$2: MrvDemo ended"; }
    sleep 0.25
  done
}

"$mrvform" render "$description" "$work/expected96.png" || fail "mrvform render"
"$mrvform" render --dpi 192 "$description" "$work/expected192.png" || fail "mrvform render --dpi 192"

# Output scale 1; the close button sits at the right end of the title bar over the client
# area, in the output's pixels that the X11 window of weston shows at (0, 0).
start_weston --backend=x11-backend.so --use-pixman --width=1000 --height=700 --scale=1 --debug --no-config
park_pointer
start_demo
expect_on_screen "$work/expected96.png" scale1
# Under load the frame may be drawn after the client's pixels: the click is tried again while
# the program runs. Each time the pointer leaves weston's window and comes back onto the
# button: weston's X11 back end does not always follow a move within its window, but takes
# the pointer's place anew as it enters.
for attempt in 1 2 3 4 5; do
  xdotool mousemove $((width + 50)) 10 sleep 0.2 \
    mousemove --window "$output" $((x + 420 - 12)) $((y - 12)) sleep 0.2 click 1
  i=0
  while kill -0 "$app" 2>/dev/null && [ $i -lt 30 ]; do
    i=$((i + 1))
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null || break
done
wait_for_end "MrvDemo after a click on its close button"
[ $status -eq 0 ] || { cat "$work/program.log"; fail "exit status $status after the close button"; }
[ ! -s "$work/program.log" ] || fail "at scale 1: $(cat "$work/program.log")"
stop_weston

# Output scale 2: 96 pixels per inch for each pixel per point; the compositor's end is a failure.
start_weston --backend=x11-backend.so --use-pixman --width=700 --height=500 --scale=2 --debug --no-config
park_pointer
start_demo WAYLAND_DEBUG=client
expect_on_screen "$work/expected192.png" scale2
# The app id by which the desktop finds the entry and the icons: the entry's name.
grep -q 'set_app_id("MrvDemo")' "$work/program.log" || fail "no app id MrvDemo"
stop_weston
wait_for_end "MrvDemo after the compositor's end"
[ $status -eq 1 ] || { cat "$work/program.log"; fail "exit status $status after the compositor's end"; }
grep -q "^MrvDemo: The connection to the Wayland compositor $socket was lost$" "$work/program.log" ||
  fail "after the compositor's end: $(cat "$work/program.log")"

# The view's window on a compositor that ends under it; its first read announced on standard
# output.
start_weston --backend=x11-backend.so --use-pixman --width=700 --height=500 --scale=1 --debug --no-config
env -u DISPLAY WAYLAND_DISPLAY="$socket" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$mrvform" view "$description" >"$work/view.out" 2>"$work/program.log" &
app=$!
i=0
until grep -q reloaded "$work/view.out"; do
  i=$((i + 1))
  [ $i -le 100 ] && kill -0 "$app" 2>/dev/null || { cat "$work/program.log"; fail "mrvform view read nothing"; }
  sleep 0.1
done
stop_weston
wait_for_end "mrvform view after the compositor's end"
[ $status -eq 1 ] || { cat "$work/program.log"; fail "mrvform view: exit status $status after the compositor's end"; }
grep -q "^mrvform: The connection to the Wayland compositor $socket was lost$" "$work/program.log" ||
  fail "mrvform view after the compositor's end: $(cat "$work/program.log")"

# Two outputs: the window is made at the larger scale, then enters the output of scale 1.
cat >"$work/weston.ini" <<EOF
[output]
name=screen0
scale=1
[output]
name=screen1
scale=2
EOF
start_weston --backend=x11-backend.so --use-pixman --width=700 --height=500 --output-count=2 --debug \
  --config="$work/weston.ini"
park_pointer
start_demo
expect_on_screen "$work/expected96.png" two-outputs
kill "$app"
wait_for_end "MrvDemo on two outputs"
[ $status -eq 0 ] || { cat "$work/program.log"; fail "exit status $status after SIGTERM"; }
stop_weston

# No seat: no crash, and why there is no window; with DISPLAY set, the window on X11.
start_weston --backend=headless-backend.so --scale=2 --no-config
start_demo
wait_for_end "MrvDemo on a compositor without a seat"
[ $status -eq 1 ] || { cat "$work/program.log"; fail "exit status $status without a seat"; }
grep -q "has no seat" "$work/program.log" || fail "without a seat: $(cat "$work/program.log")"
WAYLAND_DISPLAY=$socket "$demo" 2>"$work/program.log" &
app=$!
window=$("$probe" window "$app" 10000) || { cat "$work/program.log"; fail "no window on X11 without a seat"; }
"$probe" close "$window" || fail "cannot send the close request"
wait_for_end "MrvDemo on X11 beside a compositor without a seat"
[ $status -eq 0 ] || { cat "$work/program.log"; fail "exit status $status on X11 beside a seatless compositor"; }
stop_weston
echo "wayland: the window as rendered at scales 1 and 2, laid out again on entering an output of another scale, closed by its frame's close button and by SIGTERM; the compositor's end a failure the demo and the view name; no crash without a seat"
