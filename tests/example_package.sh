#!/bin/sh
# Installs the project into a scratch prefix and builds programs of one's own against it:
# examples/ and the guide's samples (docs/guide/), as the install puts them in share/doc/murvane,
# through find_package(Murvane), with the checks of tests/package/, and the description
# example once more by a plain g++ line through pkg-config. What the examples paint must be
# what the installed mrvform renders: of examples/panel_form.dfm, and for the panel made in
# code of tests/data/examples/PanelExample.dfm, which describes it.
#   example_package.sh BUILD_DIR SOURCE_DIR          the library of BUILD_DIR (static there);
#                                                    the install and the examples stay in
#                                                    BUILD_DIR/example_package for the test
#                                                    example_windows (example_windows.sh)
#   example_package.sh BUILD_DIR SOURCE_DIR shared   a shared library built from SOURCE_DIR
set -eu
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
variant=${3:-static}
if [ "$variant" = shared ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
else
  scratch=$build_dir/example_package
  rm -rf "$scratch"
  mkdir -p "$scratch"
fi
prefix=$scratch/prefix
form=$source_dir/examples/panel_form.dfm
# Both renders read the description as on a classic screen.
export MURVANE_DPI=96

if [ "$variant" = shared ]; then
  # Only what an install holds, at -O0 for a short build; without the tests and the benchmark,
  # whose libraries it must not look for.
  cmake -S "$source_dir" -B "$scratch/library" -DBUILD_SHARED_LIBS=ON -DMURVANE_TESTS=OFF -DMURVANE_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= >/dev/null
  if grep -qi '^\(gtest\|benchmark\)' "$scratch/library/CMakeCache.txt"; then
    echo "configured without tests and benchmark, the build still looked for GoogleTest or Google Benchmark" >&2
    exit 1
  fi
  cmake --build "$scratch/library" -j 2 --target murvane mrvmain mrvform >/dev/null
  build_dir=$scratch/library
fi
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name murvane.pc)
libdir=$(dirname "$(dirname "$pc")")

cmake -S "$source_dir/tests/package" -B "$scratch/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DEXAMPLES_DIR="$prefix/share/doc/murvane/examples" -DGUIDE_DIR="$prefix/share/doc/murvane/guide" >/dev/null
if [ "$variant" = shared ]; then
  cmake --build "$scratch/build" -j 2 --target form_example >/dev/null
  soname=$(readelf -d "$libdir/libmurvane.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  test "$soname" = libmurvane.so.0 || { echo "the shared library's SONAME is '$soname'" >&2; exit 1; }
  readelf -d "$scratch/build/examples/form_example" | grep -q 'NEEDED.*\[libmurvane\.so\.0\]'
  pc_static=
else
  cmake --build "$scratch/build" -j 2 >/dev/null
  "$scratch/build/examples/panel_example" "$scratch/panel.png"
  "$prefix/bin/mrvform" render "$source_dir/tests/data/examples/PanelExample.dfm" "$scratch/panel-expected.png"
  cmp "$scratch/panel-expected.png" "$scratch/panel.png"
  pc_static=--static
fi

# The installed mrvform finds its library wherever the prefix is.
"$prefix/bin/mrvform" render "$form" "$scratch/expected.png"
"$scratch/build/examples/form_example" "$form" "$scratch/form.png"
cmp "$scratch/expected.png" "$scratch/form.png"

export PKG_CONFIG_PATH="$libdir/pkgconfig"
# The lines as README.md gives them; the shared one finds its library by the RPATH it sets.
if [ "$variant" = shared ]; then
  g++ -std=c++20 -o "$scratch/form_example_pc" "$source_dir/examples/form_example.cpp" \
    $(pkg-config --cflags --libs murvane) -Wl,-rpath,$(pkg-config --variable=libdir murvane)
else
  g++ -std=c++20 -o "$scratch/form_example_pc" "$source_dir/examples/form_example.cpp" \
    $(pkg-config --static --cflags --libs murvane)
fi
"$scratch/form_example_pc" "$form" "$scratch/form_pc.png"
cmp "$scratch/expected.png" "$scratch/form_pc.png"
# The package's flags keep a newer standard the program chose before them.
g++ -std=c++23 -o "$scratch/newer_standard" "$source_dir/tests/package/newer_standard.cpp" \
  $(pkg-config $pc_static --cflags --libs murvane)
LD_LIBRARY_PATH="$libdir" "$scratch/newer_standard"
# SDL is a public requirement: a program that uses SDL itself links it without --static.
test "$(pkg-config --print-requires murvane)" = sdl2 || { echo "murvane.pc requires '$(pkg-config --print-requires murvane)'" >&2; exit 1; }
echo "the $variant library installed; examples built with CMake and pkg-config paint the description as mrvform does"
