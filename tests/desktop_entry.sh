#!/bin/sh
# Installs the project into a scratch prefix and checks what a desktop needs to show MrvDemo:
# the program, a desktop entry named after the window's app id (the executable's name) that
# starts it and names its icon, and the icon in the theme's sizes, as PNG with transparency.
#   desktop_entry.sh BUILD_DIR
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
cmake --install "$1" --prefix "$scratch" >/dev/null
[ -x "$scratch/bin/MrvDemo" ] || fail "MrvDemo is not installed"
entry=$scratch/share/applications/MrvDemo.desktop
[ -f "$entry" ] || fail "no desktop entry MrvDemo.desktop"
for line in '[Desktop Entry]' 'Type=Application' 'Exec=MrvDemo' 'Icon=MrvDemo' 'StartupWMClass=MrvDemo'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done
grep -q '^Name=.' "$entry" || fail "the desktop entry has no name"
for size in 32 64 128; do
  icon=$scratch/share/icons/hicolor/${size}x${size}/apps/MrvDemo.png
  [ -f "$icon" ] || fail "no icon of $size x $size"
  # The PNG header: width and height, 8 bits, colour type 6 (RGBA).
  header=$(od -A n -t u1 -j 16 -N 10 "$icon" | tr -s ' ')
  [ "$header" = " 0 0 0 $size 0 0 0 $size 8 6" ] || fail "the $size x $size icon's header: $header"
done
echo "desktop: MrvDemo, its entry and its icons at 32, 64 and 128 pixels installed"
