#!/bin/sh
# `mrvform view --png` followed through the ways editors and tools save, without a display:
# in place, by rename, removed and copied anew, moved away and written anew, `sed -i`,
# `git checkout`, a burst of 50 saves in place. Each good save ends in the picture of what was
# saved, and none of them, however it caught the file on the way, gives a "problems" event.
# Then the file's folder removed (a problem, not the end of the view) and made anew, the
# folder renamed away and made anew, a picture in a folder made after the read, and a form
# given through a symbolic link.
#   view_saves.sh MRVFORM FORM PICTURE
. "$(dirname "$0")/view_scratch.sh"
# The pictures a description names are found from the folder the view runs in: here.
cp "$picture" tile.bmp
cp "$form" white.dfm
sed 's/FGColor = clWhite/FGColor = clYellow/' white.dfm >yellow.dfm
sed "s/Picture = 'tile.bmp'/Picture = 'pictures\/tile.bmp'/" white.dfm >pictured.dfm
for v in white yellow; do
  "$mrvform" render --skip-unknown $v.dfm $v.png 2>/dev/null || fail "mrvform render $v"
done

# Starts the view of $1 in the background, writing out.png here.
start_view() {
  rm -f out.png
  : >events
  "$mrvform" view --png out.png "$1" >events 2>errors &
  view=$!
}
stop_view() {
  kill -TERM "$view"
  wait "$view"
  status=$?
  view=
  [ $status -eq 0 ] || fail "exit status $status: $(cat errors)"
}
# Waits until out.png shows the save of $1 (white or yellow); $2 says what was done.
wait_for() {
  i=0
  until cmp -s "$work/out.png" "$work/$1.png"; do
    i=$((i + 1))
    [ $i -le 1000 ] || fail "$2: out.png never showed $1 within 10 s: $(tail -n 3 "$work/events" "$work/errors")"
    sleep 0.01
  done
}
no_problems() {
  ! grep -q '"event": "problems"' "$work/events" || fail "$1: $(grep '"event": "problems"' "$work/events" | head -n 3)"
}
wait_for_problem() {
  i=0
  until grep -q "\"event\": \"problems\".*$1" events; do
    i=$((i + 1))
    [ $i -le 1000 ] || fail "$2: no problem $1 within 10 s: $(tail -n 3 "$work/events" "$work/errors")"
    sleep 0.01
  done
}

mkdir saves && cp white.dfm saves/form.dfm
# A checkout between a branch of each, where git is installed.
ways="in_place by_rename removed_and_copied moved_away_and_written sed_in_place"
if command -v git >/dev/null 2>&1; then
  (cd saves && git init -q && git add form.dfm &&
    git -c user.name=view -c user.email=view@localhost commit -qm white &&
    git checkout -qb yellow && cp ../yellow.dfm form.dfm &&
    git -c user.name=view -c user.email=view@localhost commit -qam yellow && git checkout -q -) || fail "git"
  ways="$ways git_checkout"
else
  echo "git is not installed: no save by checkout"
fi
ways="$ways burst"
start_view saves/form.dfm
wait_for white "the first read"
cd saves || fail "no saves folder"

# Each way saves yellow, then white: $1 is the variant, ../$1.dfm its description.
in_place() { cat "../$1.dfm" >form.dfm; }
by_rename() { cp "../$1.dfm" .form.dfm.new && mv .form.dfm.new form.dfm; }
removed_and_copied() { rm form.dfm && cp "../$1.dfm" form.dfm; }
moved_away_and_written() { mv -f form.dfm form.dfm~ && cat "../$1.dfm" >form.dfm; }
sed_in_place() {
  if [ "$1" = yellow ]; then sed -i 's/FGColor = clWhite/FGColor = clYellow/' form.dfm; else
    sed -i 's/FGColor = clYellow/FGColor = clWhite/' form.dfm; fi
}
git_checkout() { if [ "$1" = yellow ]; then git checkout -q yellow; else git checkout -q -; fi; }
burst() {
  n=0
  while [ $n -lt 50 ]; do
    n=$((n + 1))
    if [ $((n % 2)) -eq 0 ]; then cat "../$1.dfm" >form.dfm; else cat ../white.dfm ../yellow.dfm >form.dfm; fi
  done
}
for way in $ways; do
  for v in yellow white; do
    $way $v
    wait_for $v "$way $v"
  done
done
cd .. || fail "no scratch folder"
# A last read may still be on its way after a save caught half-made.
sleep 0.3
no_problems "a problem told of a good save"
stop_view

# The folder removed is a problem of the view, which goes on and follows the folder made anew.
mkdir gone && cp white.dfm gone/form.dfm
start_view gone/form.dfm
wait_for white "the first read of gone/form.dfm"
rm -rf gone
wait_for_problem cannot-read "the folder removed"
mkdir gone && cp yellow.dfm gone/form.dfm
wait_for yellow "the folder made anew"
# Renamed away and made anew: saves to the new folder are followed.
mv gone went && mkdir gone && cp white.dfm gone/form.dfm
wait_for white "the folder renamed away and made anew"
cat yellow.dfm >gone/form.dfm
wait_for yellow "a save in place in the new folder"
kill -0 "$view" 2>/dev/null || fail "the view ended: $(cat errors)"
stop_view

# A picture in a folder that is not there yet: a problem, until the folder and the picture come.
mkdir later && cp pictured.dfm later/form.dfm
start_view later/form.dfm
wait_for_problem tile.bmp "the missing picture"
mkdir pictures && cp "$picture" pictures/tile.bmp
# The same picture the other descriptions name: their pixels once it is read.
wait_for white "the picture in the new folder"
stop_view

# Through a link: saves to the file it points to are followed.
mkdir real && cp white.dfm real/form.dfm && ln -s real/form.dfm linked.dfm
start_view linked.dfm
wait_for white "the first read through the link"
cp yellow.dfm real/.new && mv real/.new real/form.dfm
wait_for yellow "a save by rename of the link's target"
cat white.dfm >real/form.dfm
wait_for white "a save in place of the link's target"
no_problems "a problem told through the link"
stop_view
echo "view saves: $ways; a folder removed and renamed away, a picture's new folder, a link"
