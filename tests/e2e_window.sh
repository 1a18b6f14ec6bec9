#!/bin/sh
# The end-to-end test of a real window: e2e_program under its own Xvfb, without a window
# manager. Checks the window's title, position, client size and icon, that its pixels are
# those of `mrvform render` of the same description, that it uses no CPU while idle, and
# that it exits with 0 on the window manager's close request.
#   e2e_window.sh PROGRAM PROBE MRVFORM DESCRIPTION
# Exit status 77 (skipped) when Xvfb is not installed.
set -u
program=$1 probe=$2 mrvform=$3 description=$4

. "$(dirname "$0")/xvfb_session.sh"

"$mrvform" render "$description" "$work/expected.png" || fail "mrvform render"

start_window "$program"
expect_geometry 123 87 240 150

# The caption, 'Fenster f'#252'r Tests '#8211' ok', is Windows-1252 in the form (the en dash is
# byte 150); the title is UTF-8.
title=$(xprop -id "$window" -notype _NET_WM_NAME | sed 's/^_NET_WM_NAME = //')
expected_title=$(printf '"Fenster f\303\274r Tests \342\200\223 ok"')
[ "$title" = "$expected_title" ] || fail "title: $title"
xprop -id "$window" -notype WM_NAME | grep -q '^WM_NAME = "Fenster f' || fail "no WM_NAME"
xprop -id "$window" -notype _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32 x 32 icon"

"$probe" match "$window" "$work/expected.png" "$work/actual.png" 5000 || {
  cp "$work/actual.png" "$work/expected.png" "${TMPDIR:-/tmp}/" 2>/dev/null
  fail "the window's pixels differ from mrvform render (actual.png and expected.png in ${TMPDIR:-/tmp})"
}

# Idle: utime + stime in clock ticks (fields 14 and 15; the name in field 2 has no blanks),
# and wake-ups, the voluntary context switches of all its threads: a loop that polls every
# few milliseconds costs too little CPU to count in ticks, but wakes up a hundred times a
# second.
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
wakeups() { cat /proc/"$app"/task/*/status | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n }'; }
before=$(ticks) woken=$(wakeups)
sleep 1
after=$(ticks) awake=$(wakeups)
[ $((after - before)) -le 2 ] || fail "the idle window used $((after - before)) clock ticks in one second"
[ $((awake - woken)) -le 10 ] || fail "the idle window woke up $((awake - woken)) times in one second"
echo "idle for a second: $((after - before)) clock ticks, $((awake - woken)) wake-ups"

"$probe" close "$window" || fail "cannot send the close request"
wait_for_end "the program after the close request"
[ $status -eq 0 ] || { cat "$work/program.log"; fail "exit status $status"; }
echo "window: title, position, size, icon, pixels, idle CPU and close request as expected"
