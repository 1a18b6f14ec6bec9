#!/bin/sh
# A project of one's own embeds a broken description with murvane_add_form_resource, as a
# package's user does (the tool an imported Murvane::mrvform): its build must fail at the check,
# before anything is embedded, with the line an IDE jumps to, "file:line:col: error: ...". A
# description with a warning alone is printed with it and converted.
#   form_check_build.sh MRVFORM SOURCE_DIR
set -eu
mrvform=$1
source_dir=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

# The project of case $1 with the description $2, configured, and its build's output.
build_case() {
  name=$1
  project=$scratch/$name
  mkdir -p "$project"
  printf '%s' "$2" >"$project/Broken.dfm"
  printf 'int main() { return 0; }\n' >"$project/main.cpp"
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(broken CXX)
add_executable(Murvane::mrvform IMPORTED)
set_target_properties(Murvane::mrvform PROPERTIES IMPORTED_LOCATION "$mrvform")
include("$source_dir/cmake/MurvaneResources.cmake")
add_executable(broken main.cpp)
murvane_add_form_resource(broken TBROKEN Broken.dfm)
CMAKE
  cmake -S "$project" -B "$project/build" >/dev/null
  cmake --build "$project/build" >"$project/output.txt" 2>&1
}

# case: the description, then the line its build must print
check_case() {
  if build_case "$1" "$2"; then
    echo "$name: the build of a broken description succeeded" >&2
    status=1
  elif ! grep -qF "$project/$3" "$project/output.txt"; then
    echo "$name: the build's output lacks $project/$3:" >&2
    cat "$project/output.txt" >&2
    status=1
  elif ls "$project"/build/broken_forms/*.bin >/dev/null 2>&1; then
    echo "$name: the broken description was converted all the same" >&2
    status=1
  fi
}

check_case syntax 'object Form1: TForm
  Caption = 1 2
end
' 'Broken.dfm:2:15: error: '
check_case property 'object Form1: TForm
  Captoin = '"'x'"'
end
' "Broken.dfm:2:3: error: Form1.Captoin: property Captoin does not exist; did you mean Caption? [unknown-property]"
check_case class 'object Form1: TForm
  object Label1: TLable
  end
end
' "Broken.dfm:2:3: error: Class TLable not found; did you mean TLabel? [unknown-class]"
# The project has no library to compile and link against: the build goes on past the check
# and the conversion, which is what counts here, and fails later.
build_case warning 'object Form1: TForm
  ClientWidth = 100
  ClientHeight = 100
  object Label1: TLabel
    Left = 500
    Top = 500
    Width = 40
    Height = 20
    AutoSize = False
    Caption = '"'x'"'
  end
end
' || true
if ! grep -qF "$scratch/warning/Broken.dfm:4:3: warning: Label1 lies wholly outside Form1 [outside-parent]" \
  "$scratch/warning/output.txt" || [ ! -s "$scratch/warning/build/broken_forms/TBROKEN.bin" ]; then
  echo "warning: the build did not print the warning and convert the description:" >&2
  cat "$scratch/warning/output.txt" >&2
  status=1
fi
exit $status
