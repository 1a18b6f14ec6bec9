# Sourced after xvfb_session.sh by the tests that run weston on its X11 back end: a runtime
# folder of the test's own, and start_weston, stop_weston and find_output.

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=
compositor=

# Starts weston with these options on its own socket and waits until it offers windows and,
# with a seat, input: $compositor, $socket.
start_weston() {
  socket=mrv-$$-$(date +%s%N)
  weston --socket="$socket" --idle-time=0 --log="$work/weston.log" "$@" &
  compositor=$!
  helpers=$compositor
  i=0
  until WAYLAND_DISPLAY=$socket weston-info 2>/dev/null | grep -q xdg_wm_base; do
    i=$((i + 1))
    [ $i -le 200 ] || { cat "$work/weston.log"; fail "weston did not start"; }
    kill -0 "$compositor" 2>/dev/null || { cat "$work/weston.log"; fail "weston ended"; }
    sleep 0.1
  done
}

stop_weston() {
  kill "$compositor" 2>/dev/null
  wait "$compositor" 2>/dev/null
  compositor= helpers=
}

# The X11 window that shows weston's output $1 at (0, 0) of the display: $output, its width
# in $width.
find_output() {
  output=$(xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"Weston Compositor - $1\".*/\1/p")
  [ -n "$output" ] || fail "no X11 window of weston"
  width=$(xwininfo -id "$output" | sed -n 's/^ *Width: *//p')
}
