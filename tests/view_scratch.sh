# What view_png.sh and view_saves.sh begin with: their arguments, a scratch folder to work in
# (the view started there ended and the folder removed on the way out), fail, and no display.
#   . view_scratch.sh   with MRVFORM FORM PICTURE as the script's arguments
set -u
mrvform=$1 form=$2 picture=$3

work=$(mktemp -d)
view=
cleanup() {
  [ -n "$view" ] && kill "$view" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER MURVANE_DPI GDK_SCALE

cd "$work" || fail "no scratch folder"
