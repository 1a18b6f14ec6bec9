#!/bin/sh
# make demo: opens the demo window where a display is usable; elsewhere renders the window
# headless, as the window would show it, and prints where the picture is.
#   sh src/demo/run-demo.sh BUILD_DIR
set -e
build=${1:-build}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

display_usable() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    case $WAYLAND_DISPLAY in
      /*) socket=$WAYLAND_DISPLAY ;;
      *) socket=${XDG_RUNTIME_DIR:-/nonexistent}/$WAYLAND_DISPLAY ;;
    esac
    [ -S "$socket" ] && return 0
  fi
  [ -n "${DISPLAY:-}" ] || return 1
  # Without the probe, trust DISPLAY.
  command -v xdpyinfo >/dev/null 2>&1 || return 0
  xdpyinfo >/dev/null 2>&1
}

if display_usable; then
  exec "$build/bin/MrvDemo"
fi
"$build/bin/mrvform" render "$source_dir/src/demo/DemoForm.dfm" "$build/MrvDemo.png"
echo "No display here; the demo window is rendered to $build/MrvDemo.png"
