#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for a bounded time:  scripts/fuzz.sh [SECONDS] [TARGET...]
# (SECONDS per target, default $TD_FUZZ_SECONDS or 60; all targets when none are named).
# Seeds: fuzz/corpus/NAME and the shipped files of the same kind. What a run learns is kept in
# build/fuzz/corpus/NAME for the next run; a finding is written to build/fuzz/findings/ and the
# script exits 1 naming it (replay it with: build/fuzz/fuzz/fuzz_NAME FILE).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${TD_FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(catalogue enemy_records level_data world_file text_table script)

bin=build/fuzz/fuzz
findings=build/fuzz/findings
mkdir -p "$findings"
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The shipped files each target also starts from, and its dictionary.
seeds_of() {
  case $1 in
    catalogue | enemy_records | level_data) echo assets/config ;;
    world_file) echo assets/worlds ;;
    text_table) echo assets/text ;;
    script) echo tests/e2e ;;
  esac
}
dict_of() { [ "$1" = script ] && echo fuzz/script.dict || { [ "$1" = text_table ] || echo fuzz/json.dict; }; }

failed=0
for name in "${targets[@]}"; do
  target="$bin/fuzz_$name"
  [ -x "$target" ] || { echo "no fuzz target $target (build the fuzz preset first)" >&2; exit 2; }
  work=build/fuzz/corpus/$name
  mkdir -p "$work"
  dict=$(dict_of "$name")
  log=build/fuzz/$name.log
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/${name}-" ${dict:+-dict="$dict"} \
    "$work" "fuzz/corpus/$name" "$(seeds_of "$name")" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  if [ $status -eq 0 ]; then
    echo "fuzz_$name: ${seconds} s, ${runs:-?} inputs, ${cov:-cov: ?}, nothing found"
  else
    failed=1
    echo "fuzz_$name: FOUND a fault (exit $status); the input is in $findings/, the report in $log:" >&2
    grep -m 5 -E 'ERROR|SUMMARY|runtime error|terminate|Test unit written' "$log" >&2
  fi
done
exit $failed
