# Sourced by the end-to-end tests: exits 77 (skipped) when Xvfb is not installed, else starts
# an Xvfb of its own without a window manager, exports its DISPLAY, and gives the test a
# scratch folder $work, $app for the program under test, $helpers for servers of its own on
# the display, fail(), and a cleanup at exit.

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi

work=$(mktemp -d)
xvfb=
app=
helpers=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$helpers" ] && kill $helpers 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Xvfb picks a free display itself and writes its number to descriptor 3. Now and then, while
# other tests start and stop servers of their own, a display so announced takes no connection
# (seen once in many runs): it is given up and another one started.
attempt=0
while :; do
  attempt=$((attempt + 1))
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  i=0
  while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    [ $i -le 100 ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
    sleep 0.1
  done
  DISPLAY=:$(cat "$work/display")
  xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  [ $attempt -lt 5 ] || { cat "$work/xvfb.log"; fail "no Xvfb display takes connections"; }
done
export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER MURVANE_DPI GDK_SCALE
# In the sanitized build: the list of leaks suppressed is nothing the program said.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# Starts program (with $probe, the X11 probe, set) and waits for its window: $app, $window.
start_window() {
  "$1" 2>"$work/program.log" &
  app=$!
  window=$("$probe" window "$app" 10000) || { cat "$work/program.log"; fail "no window"; }
}

# The window's client area is at (x, y) on the screen and measures width x height.
expect_geometry() {
  info=$(xwininfo -id "$window")
  field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
  [ "$(field 'Absolute upper-left X')" = "$1" ] || fail "left: $(field 'Absolute upper-left X')"
  [ "$(field 'Absolute upper-left Y')" = "$2" ] || fail "top: $(field 'Absolute upper-left Y')"
  [ "$(field Width)" = "$3" ] || fail "client width: $(field Width)"
  [ "$(field Height)" = "$4" ] || fail "client height: $(field Height)"
}

# Waits for the program's end (what does not end within 10 s fails as "$1 did not end");
# its status in $status.
wait_for_end() {
  i=0
  while kill -0 "$app" 2>/dev/null; do
    i=$((i + 1))
    [ $i -le 100 ] || fail "$1 did not end"
    sleep 0.1
  done
  wait "$app"
  status=$?
  app=
}
