#!/bin/sh
# Runs every fuzzer built in BUILD_DIR for SECONDS each, from its seed folders, and fails if
# one of them finds a crash or a seed folder is missing. Usage: fuzz/run.sh BUILD_DIR SECONDS
set -eu
build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
data="$root/tests/data"

# The folders each fuzzer starts from, read only, are named in fuzz/seeds.txt; the corpus it
# grows stays in the build directory.
seeds() {
  sed -n "s/^$1 //p" "$root/fuzz/seeds.txt"
}

# A small quarantine keeps use-after-free detection for recent frees without holding
# hundreds of megabytes of freed pictures. No single allocation may come near what the
# pixel budget of the fuzz targets allows: one that does is reported as a crash.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

status=0
found=0
for fuzzer in "$build"/bin/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  folders=""
  for folder in $(seeds "$name"); do
    if [ ! -d "$root/$folder" ] || [ -z "$(ls -A "$root/$folder")" ]; then
      echo "$name: no seeds in $folder" >&2
      exit 1
    fi
    folders="$folders $root/$folder"
  done
  if [ -z "$folders" ]; then
    echo "fuzz/seeds.txt names no seed folders for $name" >&2
    exit 1
  fi
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  log="$build/fuzz-$name.log"
  echo "fuzzing $name for $seconds s (log: $log)"
  # shellcheck disable=SC2086 # the folders are separate arguments
  if "$fuzzer" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=64 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$corpus" $folders >"$log" 2>&1; then
    result=clean
  else
    result="FAILED: inputs kept in $artifacts"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)
  echo "$name: $result; ${runs:-?} executions, ${rate:-?} per second, ${rss:-?} MB resident," \
       "corpus of $(ls "$corpus" | wc -l) inputs"
done
if [ "$found" = 0 ]; then
  echo "no fuzzers in $build/bin: build the target fuzzers first" >&2
  exit 1
fi
exit "$status"
