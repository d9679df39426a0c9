#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for a bounded time:  scripts/fuzz.sh [SECONDS] [TARGET...]
# (SECONDS per target, default $TD_FUZZ_SECONDS or 60; all targets when none are named;
# TD_FUZZ_JOBS targets side by side, default the cores up to 4).
# Seeds: fuzz/corpus/NAME and the shipped files of the same kind. What a run learns is kept in
# build/fuzz/corpus/NAME for the next run; a finding is written to build/fuzz/findings/ and the
# script exits 1 naming it (replay it with: build/fuzz/fuzz/fuzz_NAME FILE).
# For a target's million runs: TD_FUZZ_RUNS=1000000 scripts/fuzz.sh 0 NAME (the time then
# does not bound it). TD_FUZZ_FLAGS adds libFuzzer flags (-detect_leaks=0 spares the slower
# targets a leak check after inputs that leave memory behind in the caches that outlive them).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${TD_FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(catalogue enemy_records level_data world_file text_table format_pattern
                                      script battle_script store_rows command_line converter lab_plan)
cores=$(nproc)
jobs=${TD_FUZZ_JOBS:-$(( cores < 4 ? cores : 4 ))}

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
    battle_script) echo tests/e2e tests/system/crash-loop ;;
    lab_plan) echo assets/lab ;;
  esac
}
dict_of() {
  case $1 in
    script | battle_script) echo fuzz/script.dict ;;
    command_line) echo fuzz/command_line.dict ;;
    format_pattern) echo fuzz/format_pattern.dict ;;
    text_table | store_rows | converter) ;;
    *) echo fuzz/json.dict ;;
  esac
}

# Runs one target; its summary line goes to build/fuzz/NAME.summary.
run() {
  local name=$1 target="$bin/fuzz_$1" work=build/fuzz/corpus/$1 dict log=build/fuzz/$1.log status runs took cov
  mkdir -p "$work"
  dict=$(dict_of "$name")
  # shellcheck disable=SC2046  # the seed folders are words
  # shellcheck disable=SC2086  # the extra flags are words
  "$target" -max_total_time="$seconds" ${TD_FUZZ_RUNS:+-runs="$TD_FUZZ_RUNS"} ${TD_FUZZ_FLAGS:-} -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/${name}-" ${dict:+-dict="$dict"} \
    "$work" "fuzz/corpus/$name" $(seeds_of "$name") >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  if [ $status -eq 0 ]; then
    echo "fuzz_$name: ${took:-$seconds} s, ${runs:-?} inputs, ${cov:-cov: ?}, nothing found" >"build/fuzz/$name.summary"
  else
    {
      echo "fuzz_$name: FOUND a fault (exit $status); the input is in $findings/, the report in $log:"
      grep -m 5 -E 'ERROR|SUMMARY|runtime error|terminate|Test unit written' "$log"
    } >"build/fuzz/$name.summary"
    return 1
  fi
}

for name in "${targets[@]}"; do
  [ -x "$bin/fuzz_$name" ] || { echo "no fuzz target $bin/fuzz_$name (build the fuzz preset first)" >&2; exit 2; }
done
failed=0
running=0
for name in "${targets[@]}"; do
  run "$name" &
  running=$(( running + 1 ))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$(( running - 1 ))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$(( running - 1 ))
done
for name in "${targets[@]}"; do
  if grep -q FOUND "build/fuzz/$name.summary"; then cat "build/fuzz/$name.summary" >&2; else cat "build/fuzz/$name.summary"; fi
done
exit $failed
