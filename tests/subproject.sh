#!/bin/sh
# Builds tests/subproject/, a program of one's own, with the library's sources as its
# subproject: by add_subdirectory of SOURCE_DIR, and by FetchContent from a git repository
# holding SOURCE_DIR's files as they are. Each time the program must build and run, the
# library must build nothing beyond itself, Murvane::main and mrvform, and the program's
# install must hold the program alone.
#   subproject.sh SOURCE_DIR
set -eu
source_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The repository to fetch: the source tree's files, changed ones as they are now.
repo=$scratch/repo
mkdir -p "$repo"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar cf - 2>/dev/null) | (cd "$repo" && tar xf -)
git -C "$repo" init -q
git -C "$repo" add -A
git -C "$repo" -c user.name=test -c user.email=test@localhost commit -q -m sources
tag=$(git -C "$repo" rev-parse HEAD)

for from in subdirectory fetch; do
  if [ "$from" = subdirectory ]; then
    set -- -DMURVANE_SOURCE="$source_dir"
  else
    set -- -DMURVANE_SOURCE="file://$repo" -DMURVANE_TAG="$tag"
  fi
  build=$scratch/build-$from
  # -O0 for a short build.
  cmake -S "$source_dir/tests/subproject" -B "$build" -DMURVANE_FROM=$from "$@" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= >/dev/null
  if grep -qi '^\(gtest\|benchmark\)' "$build/CMakeCache.txt"; then
    echo "$from: the subproject looked for GoogleTest or Google Benchmark" >&2
    exit 1
  fi
  cmake --build "$build" -j 2 >/dev/null
  for program in MrvDemo mkpictures mrvbench; do
    if [ -n "$(find "$build" -name $program -type f)" ]; then
      echo "$from: the subproject built $program" >&2
      exit 1
    fi
  done
  "$(find "$build" -name app -type f -perm -u+x)"
  cmake --install "$build" --prefix "$scratch/prefix-$from" >/dev/null
  installed=$(cd "$scratch/prefix-$from" && find . -type f)
  if [ "$installed" != ./bin/app ]; then
    echo "$from: the program's install holds more than bin/app:" >&2
    echo "$installed" >&2
    exit 1
  fi
done
echo "the sources build as a subproject, added and fetched; the program includes <murvane/...> and installs alone"
