#!/bin/sh
# The examples with windows, built against an installed package, under an Xvfb of their own
# without a window manager: each window must show what it describes, and end the program
# with status 0 on the window manager's close request. What a window must show is painted by
# the installed mrvform (the form made in code is the form tests/data/examples/CodeForm.dfm
# describes), or by example_render where the form needs the example's pictures or panel
# class. The program hosting a form in its own SDL2 window must follow a resize of it. The form
# that answers input is clicked, double-clicked, turned by the wheel and given a key by
# xdotool, and after each must show what event_form_render paints of it.
#   example_windows.sh EXAMPLES_BUILD_DIR BIN_DIR MRVFORM SOURCE_DIR
# BIN_DIR holds the build's x11_probe, example_render and event_form_render. Exit status 77
# (skipped) when Xvfb is not installed.
set -u
built=$1 bin=$2 mrvform=$3 source=$4
probe=$bin/x11_probe oracle=$bin/example_render examples=$source/examples

. "$(dirname "$0")/xvfb_session.sh"

# Runs the example (or the command PROGRAM), waits until its window shows the picture, runs
# HOOK, closes it and expects status 0.
#   expect_window NAME EXPECTED.png [HOOK [PROGRAM]]
expect_window() {
  name=$1 expected=$2
  start_window "${4:-$built/$name/$name}"
  "$probe" match "$window" "$expected" "$work/$name-actual.png" 5000 || {
    cp "$work/$name-actual.png" "$expected" "${TMPDIR:-/tmp}/" 2>/dev/null
    fail "$name: the window's pixels differ (its $name-actual.png and the expected picture in ${TMPDIR:-/tmp})"
  }
  [ "${3:-}" ] && "$3"
  "$probe" close "$window" || fail "$name: cannot send the close request"
  wait_for_end "$name after the close request"
  [ $status -eq 0 ] || { cat "$work/program.log"; fail "$name: exit status $status"; }
}

"$mrvform" render "$source/tests/data/examples/CodeForm.dfm" "$work/code_form.png" || fail "mrvform render"
expect_window code_form "$work/code_form.png"

"$oracle" --bitmap BRICKS "$examples/embedded_form/bricks.bmp" --bitmap 7 "$examples/embedded_form/waves.bmp" \
  "$examples/embedded_form/Gallery.dfm" "$work/embedded_form.png" || fail "example_render of the gallery"
expect_window embedded_form "$work/embedded_form.png"

"$oracle" "$examples/title_bar/Titles.dfm" "$work/title_bar.png" || fail "example_render of the title bars"
expect_window title_bar "$work/title_bar.png"

# Resized by another client, the hosted form follows the window's size and paints again.
"$oracle" "$examples/sdl_host/Hosted.dfm" "$work/sdl_host.png" || fail "example_render of the hosted form"
"$oracle" --size 330 190 "$examples/sdl_host/Hosted.dfm" "$work/sdl_host-resized.png" || fail "example_render resized"
resize() {
  xdotool windowsize "$window" 330 190 || fail "sdl_host: xdotool cannot resize the window"
  "$probe" match "$window" "$work/sdl_host-resized.png" "$work/sdl_host-resized-actual.png" 5000 || {
    cp "$work/sdl_host-resized-actual.png" "$work/sdl_host-resized.png" "${TMPDIR:-/tmp}/" 2>/dev/null
    fail "sdl_host: after the resize the window's pixels differ (sdl_host-resized-actual.png in ${TMPDIR:-/tmp})"
  }
}
expect_window sdl_host "$work/sdl_host.png" resize

# Each input to the form that answers it, by xdotool at a place in its window (client pixels),
# and the steps event_form_render takes for what the window must show then; the handlers'
# lines on standard output must say the same.
input_steps=
answer() {
  what=$1 steps=$2
  shift 2
  input_steps="$input_steps $steps"
  "$bin/event_form_render" $input_steps "$work/event_form-now.png" >/dev/null || fail "event_form_render $input_steps"
  xdotool "$@" || fail "event_form: xdotool cannot give the $what"
  "$probe" match "$window" "$work/event_form-now.png" "$work/event_form-actual.png" 5000 || {
    cp "$work/event_form-actual.png" "$work/event_form-now.png" "${TMPDIR:-/tmp}/" 2>/dev/null
    fail "event_form: after the $what the window's pixels differ (event_form-actual.png in ${TMPDIR:-/tmp})"
  }
}
drive_events() {
  # The wheel and the second click wait for the double-click time to pass, so that no two
  # inputs at one place make a double-click of their own.
  answer "click on the light" click mousemove --window "$window" 86 63 click 1
  answer "click on the label" label mousemove --window "$window" 200 130 click 1
  answer "double-click on the lettering" dblclick mousemove --window "$window" 234 63 click --repeat 2 --delay 60 1
  sleep 0.6
  answer "wheel towards the user" wheel-down mousemove --window "$window" 86 140 click 5
  # The double-click gave the lettering the focus: the form keeps the arrow, the space goes on.
  answer "right arrow" right windowfocus --sync "$window" key Right
  answer "space bar" space key space
  printf '%s\n' "Light: Light on" "Note: The label was clicked." "Letters: Raised" "Tiles: Tiled" \
    "EventForm: caption on the right border" "Letters: Lowered" >"$work/events.expected"
  diff "$work/events.expected" "$work/events.out" || fail "event_form: the handlers told other events"
}
"$bin/event_form_render" "$work/event_form.png" || fail "event_form_render"
# The handlers' lines go to a file; exec keeps the process the window's.
event_form() { exec "$built/event_form/event_form" >"$work/events.out"; }
expect_window event_form "$work/event_form.png" drive_events event_form
echo "examples: the form made in code, the embedded gallery, the title bars and the hosted form show what they describe; the form that answers input answers it"
