#!/bin/sh
# Runs every fuzzer built in BUILD_DIR for SECONDS each, from its seed corpus, and fails if
# one of them finds a crash. Usage: fuzz/run.sh BUILD_DIR SECONDS
set -eu
build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)

# The files each fuzzer starts from; the corpus it grows stays in the build directory.
seeds() {
  case "$1" in
    bmp_fuzz) ls "$root"/tests/data/bmpsuite/*/*.bmp "$root"/tests/data/fuzz-regressions/* 2>/dev/null || true ;;
    form_binary_fuzz) ls "$root"/fuzz/corpus/form_binary/* ;;
    form_text_fuzz) ls "$root"/fuzz/corpus/form_text/* ;;
  esac
}

status=0
found=0
for fuzzer in "$build"/bin/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seeds "$name" | while read -r seed; do cp "$seed" "$corpus/"; done
  log="$build/fuzz-$name.log"
  echo "fuzzing $name for $seconds s (log: $log)"
  if "$fuzzer" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1; then
    result=clean
  else
    result="FAILED: inputs kept in $artifacts"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$name: $result; ${runs:-?} executions, corpus of $(ls "$corpus" | wc -l) inputs"
done
if [ "$found" = 0 ]; then
  echo "no fuzzers in $build/bin: build the target fuzzers first" >&2
  exit 1
fi
exit "$status"
