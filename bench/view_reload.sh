#!/bin/sh
# Save to pixels on the screen: how long `mrvform view` of the demo's description takes from a
# save by rename until its window shows the saved form, under an Xvfb of its own; each save
# and the median of them all, in milliseconds, and beside them the view's own time from the
# start of its read to the pixels shown. The clock starts at the rename and stops when the view
# says it has reloaded, which it does once the X server has the pixels (the present ends in a
# round trip to the server); the X11 probe of the tests then checks that the window shows them.
#   bench/view_reload.sh BUILD [SAVES]
set -u
build=$(cd "$1" && pwd) saves=${2:-15}
mrvform=$build/bin/mrvform probe=$build/bin/x11_probe
description=$(cd "$(dirname "$0")/.." && pwd)/src/demo/DemoForm.dfm

. "$(dirname "$0")/../tests/xvfb_session.sh"
cd "$work" || fail "no scratch folder"
cp "$description" first.dfm
sed "s/Caption = 'Murvane Demo Application'/Caption = 'Murvane Demo, saved'/" first.dfm >saved.dfm
cmp -s first.dfm saved.dfm && fail "the demo's caption is not where it was"
"$mrvform" render first.dfm first.png && "$mrvform" render saved.dfm saved.png || fail "mrvform render"
cp first.dfm form.dfm

"$mrvform" view form.dfm >view.out 2>view.err &
app=$!
window=$("$probe" window "$app" 10000) || { cat view.err; fail "no window"; }
"$probe" match "$window" first.png actual.png 5000 || fail "the view does not show the demo"

# Renames NEW over form.dfm and waits, looking every 0.2 ms, for the view's next reloaded line;
# prints the milliseconds between.
timed_save() {
  python3 - "$1" <<'PYTHON'
import os, sys, time
def reloads():
    with open("view.out") as f:
        return f.read().count('"event": "reloaded"')
before = reloads()
start = time.monotonic_ns()
os.rename(sys.argv[1], "form.dfm")
while reloads() == before:
    time.sleep(0.0002)
print(f"{(time.monotonic_ns() - start) / 1e6:.1f}")
PYTHON
}

i=0
while [ $i -lt "$saves" ]; do
  i=$((i + 1))
  if [ $((i % 2)) -eq 1 ]; then next=saved; else next=first; fi
  cp "$next.dfm" .form.new
  timed_save .form.new >>times || fail "save $i"
  "$probe" match "$window" "$next.png" actual.png 5000 || fail "save $i is not on the screen"
  sleep 0.2
done
median() { sort -n "$1" | sed -n "$((($(wc -l <"$1") + 1) / 2))p"; }
sed -n 's/.*"ms": \([0-9.]*\).*/\1/p' view.out | tail -n "$saves" >reads
echo "save to pixels on the screen, ms: $(tr '\n' ' ' <times)"
echo "read to pixels shown, ms:        $(tr '\n' ' ' <reads)"
echo "medians of $saves saves: $(median times) ms from the save to the screen, $(median reads) ms of them from the read"
"$probe" close "$window"
wait_for_end "the view"
