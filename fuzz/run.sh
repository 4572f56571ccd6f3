#!/usr/bin/env bash
# Runs every fuzz target of a build for a while, each from a corpus seeded with the fixtures that
# once broke it and the start of the shipped file it reads. Inputs that crash or end insane are kept
# in <build>/findings; the run fails when any target found one.
# Usage: fuzz/run.sh BUILD_DIR SECONDS
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
findings=$build/findings
mkdir -p "$findings"
declare -A shipped=([airports]=Airports.txt [airlines]=Airlines.txt [aircraft]=Aircraft.txt
                    [classes]=Classes.txt [flightlog]="Flightlog Sample.txt" [import]="Flightlog Sample.txt")
failed=0
for reader in airports airlines aircraft classes flightlog import; do
  target=$build/fuzz/fuzz_reload_$reader
  [ "$reader" = import ] && target=$build/fuzz/fuzz_import
  corpus=$build/corpus/$reader
  mkdir -p "$corpus"
  cp "$src"/tests/fixtures/textreaders/"$reader"-*.txt "$corpus"/ 2>/dev/null || true
  head -n 20 "$src/resources/data/${shipped[$reader]}" > "$corpus/shipped.txt"
  echo "== $reader: $seconds s"
  ( cd "$build" && ASAN_OPTIONS=detect_leaks=0 "$target" "$corpus" \
      -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/$reader-" ) > "$build/fuzz-$reader.log" 2>&1
  status=$?
  grep -E "^stat::number_of_executed_units|^#[0-9]+ +DONE|not sane|ERROR|SUMMARY" "$build/fuzz-$reader.log" | head -n 6
  if [ $status -ne 0 ]; then echo "   FOUND: see $build/fuzz-$reader.log and $findings"; failed=1; fi
done
exit $failed
