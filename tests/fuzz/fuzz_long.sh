#!/usr/bin/env bash
# Runs one fuzz target for a long time and keeps what it found:
#   tests/fuzz/fuzz_long.sh BUILD_DIR TARGET SECONDS
# The target starts from its corpus (tests/fuzz/corpus/TARGET); crash inputs
# are written into that folder, and new inputs join it only when they add
# coverage (libFuzzer's -merge=1). Exits with the fuzzer's status.
set -uo pipefail
cd "$(dirname "$0")/../.."
# Absolute paths: the targets that start the plug-in work in a folder of
# their own.
build=$(realpath "$1") target=$2 seconds=$3
fuzzer=$build/bin/$target
corpus=$PWD/tests/fuzz/corpus/$target
if [ ! -x "$fuzzer" ] || [ ! -d "$corpus" ]; then
  echo "fuzz-long: no fuzz target \"$target\" (see tests/fuzz/CMakeLists.txt)" >&2
  exit 2
fi
# The font library keeps what it parsed for the process's life.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
read -r -a options <"$build/tests/fuzz/$target.options"
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
nice "$fuzzer" "${options[@]}" -max_total_time="$seconds" -timeout=10 -close_fd_mask=1 \
  -print_final_stats=1 -artifact_prefix="$corpus/" "$found" "$corpus"
status=$?
# The merge only measures coverage: without a leak check per input, which
# makes it many times slower.
nice "$fuzzer" "${options[@]}" -merge=1 -detect_leaks=0 -timeout=10 -close_fd_mask=1 "$corpus" "$found" 2>&1 | grep -E "MERGE-OUTER: [0-9]+ new files" || true
exit $status
