#!/bin/sh
# The demo and `mrvform view` where there is no display: neither DISPLAY nor WAYLAND_DISPLAY,
# with SDL's driver left to the session or forced to x11 or wayland. Each says why it opens no
# window and ends with status 1: no crash.
#   no_display_e2e.sh MRVDEMO MRVFORM DESCRIPTION
set -u
demo=$1 mrvform=$2 description=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
# No compositor answers at the default socket of an empty runtime folder.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

failures=0
while IFS='|' read -r driver says; do
  for program in "$demo" "$mrvform view $description"; do
    name=$(basename "${program%% *}")
    # shellcheck disable=SC2086 # the program's words
    env -u DISPLAY -u WAYLAND_DISPLAY ${driver:+SDL_VIDEODRIVER=$driver} $program >/dev/null 2>"$work/err"
    status=$?
    if [ $status -ne 1 ] || ! grep -q "^$name: Cannot open a window: $says" "$work/err"; then
      echo "FAIL: $name with SDL_VIDEODRIVER '${driver}': status $status, said: $(cat "$work/err")"
      failures=$((failures + 1))
    fi
  done
done <<'CASES'
|there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)
x11|no X display is set
wayland|cannot connect to the Wayland compositor wayland-0
wayland,x11|cannot connect to the Wayland compositor wayland-0; no X display is set
CASES
[ $failures -eq 0 ] || fail "$failures runs without a display went wrong"
echo "no display: each run says why and ends with status 1"
