#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for a bounded time:  scripts/fuzz.sh [SECONDS] [TARGET...]
# (SECONDS per target, default $TD_FUZZ_SECONDS or 60; all targets when none are named).
# TD_FUZZ_BUILD names another build with the targets (build/asan-ubsan, as CI runs them);
# TD_FUZZ_JOBS runs that many targets at once; TD_FUZZ_KEEP=1 adds what a run learnt to fuzz/corpus/.
# For a target's million runs: TD_FUZZ_RUNS=1000000 scripts/fuzz.sh 0 NAME (the time then does
# not bound it). TD_FUZZ_FLAGS adds libFuzzer flags (-detect_leaks=0 spares the slower targets a
# leak check after inputs that leave memory behind in the caches that outlive them).
# Seeds: fuzz/corpus/NAME and the shipped files of the same kind. What a run learns is kept in
# build/fuzz/corpus/NAME for the next run; a finding is written to build/fuzz/findings/ and the
# script exits 1 naming it (replay it with: build/fuzz/fuzz/fuzz_NAME FILE).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${TD_FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(catalogue enemy_records level_data world_file text_table format_pattern
                                      script battle_script store_rows command_line converter lab_plan)

bin=${TD_FUZZ_BUILD:-build/fuzz}/fuzz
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

# fuzz NAME: runs one target; its summary line on stdout, a finding's report on stderr.
fuzz() {
  local name=$1 target="$bin/fuzz_$1" work=build/fuzz/corpus/$1 log=build/fuzz/$1.log dict status runs took cov
  mkdir -p "$work"
  dict=$(dict_of "$name")
  # shellcheck disable=SC2046,SC2086  # the seed folders and the extra flags are words
  "$target" -max_total_time="$seconds" ${TD_FUZZ_RUNS:+-runs="$TD_FUZZ_RUNS"} ${TD_FUZZ_FLAGS:-} -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/${name}-" ${dict:+-dict="$dict"} \
    "$work" "fuzz/corpus/$name" $(seeds_of "$name") >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  if [ $status -ne 0 ]; then
    echo "fuzz_$name: FOUND a fault (exit $status); the input is in $findings/, the report in $log:" >&2
    grep -m 5 -E 'ERROR|SUMMARY|runtime error|terminate|Test unit written' "$log" >&2
    return 1
  fi
  echo "fuzz_$name: ${took:-$seconds} s, ${runs:-?} inputs, ${cov:-cov: ?}, nothing found"
  # TD_FUZZ_KEEP=1: what this run learnt joins the repository's corpus (so CI's short pass starts
  # from it): only the inputs that reach new code, and only small ones (the large ones are
  # variations of the shipped files, which every run starts from anyway).
  if [ "${TD_FUZZ_KEEP:-0}" = 1 ]; then
    local small
    small=$(mktemp -d)
    find "$work" -type f -size -4k -exec cp {} "$small" \;
    "$target" -merge=1 "fuzz/corpus/$name" "$small" >>"$log" 2>&1 &&
      echo "fuzz_$name: fuzz/corpus/$name holds $(ls "fuzz/corpus/$name" | wc -l) inputs"
    rm -rf "$small"
  fi
}

for name in "${targets[@]}"; do
  [ -x "$bin/fuzz_$name" ] || { echo "no fuzz target $bin/fuzz_$name (build the fuzz preset first)" >&2; exit 2; }
done
# TD_FUZZ_JOBS targets at a time (default 1).
failed=0
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "${TD_FUZZ_JOBS:-1}" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
