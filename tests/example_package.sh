#!/bin/sh
# Installs the project into a scratch prefix, builds examples/ against it with
# find_package(Murvane), and runs the example.
set -eu
build_dir=$1
source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
cmake -S "$source_dir/examples" -B "$scratch/build" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/build" -j 2 >/dev/null
"$scratch/build/panel_example" "$scratch/panel.png"
test -s "$scratch/panel.png"
echo "example built against the installed package and painted $scratch/panel.png"
