#!/usr/bin/env bash
# Runs one automation script against the real binary:  run-script.sh BINARY SCRIPT.td
#
# The game runs headless with a fresh data folder:
#   BINARY --headless --data-dir DATA [ARGS] --script NAME.td
# from a scratch folder (so files the script writes land there, and error messages read
# "NAME.td:LINE: ..."). Directives are comment lines of the script:
#   # expect-exit: N   the exit code this run must give (default 0)
#   # args: ...        more command-line options for this run
#   # check-png: FILE WxH [CHECKS]   after this run, the PNG the script wrote shows a picture
#                      (see png-check.pl: size, distinct colours, sampled pixels)
#   # restart          ends a run here; what follows runs in a new process on the same data
#                      folder (the lines of the other runs are blanked, so line numbers hold)
# Files beside the script:
#   NAME.expect         standard output of all runs together must equal it
#   NAME.expect-match   the same, line by line, where each line is an extended regular expression
#                       that must match the whole output line (for values that move with the game)
#   NAME.expect-stderr  every line of it must appear in the standard error of the runs
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BINARY SCRIPT.td" >&2
  exit 2
fi
binary=$1
script=$2
name=$(basename "$script")
base=${script%.td}
[ -x "$binary" ] || { echo "not an executable: $binary" >&2; exit 2; }
[ -r "$script" ] || { echo "cannot read the script: $script" >&2; exit 2; }

# Sanitizer builds: leaks inside third-party libraries are not ours to fix.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
data="$scratch/data"
mkdir -p "$data"
: >"$scratch/stdout"
: >"$scratch/stderr"

parts=$(( $(grep -c '^[[:space:]]*#[[:space:]]*restart[[:space:]]*$' "$script") + 1 ))
failed=0
for part in $(seq 1 "$parts"); do
  dir="$scratch/run$part"
  mkdir -p "$dir"
  # This run's lines, the others blanked.
  awk -v want="$part" '
    { is_restart = ($0 ~ /^[[:space:]]*#[[:space:]]*restart[[:space:]]*$/) }
    { print (current == want && !is_restart) ? $0 : "" }
    is_restart { current++ }
  ' current=1 "$script" >"$dir/$name"

  expect_exit=$(sed -n 's/^[[:space:]]*#[[:space:]]*expect-exit:[[:space:]]*\([0-9]*\).*/\1/p' "$dir/$name" | tail -n 1)
  expect_exit=${expect_exit:-0}
  args=$(sed -n 's/^[[:space:]]*#[[:space:]]*args:\(.*\)/\1/p' "$dir/$name" | tr '\n' ' ')

  # shellcheck disable=SC2086  # the args directive is split into words on purpose
  (cd "$dir" && "$binary" --headless --data-dir "$data" $args --script "$name") \
    >"$dir/stdout" 2>"$dir/stderr"
  status=$?
  cat "$dir/stdout" >>"$scratch/stdout"
  cat "$dir/stderr" >>"$scratch/stderr"
  while IFS= read -r check; do
    [ -z "$check" ] && continue
    # shellcheck disable=SC2086  # file name and checks are words
    set -- $check
    png=$1
    shift
    if ! perl "$(dirname "$0")/png-check.pl" "$dir/$png" "$@"; then
      echo "FAIL: $png written by run $part of $name does not show what it should" >&2
      failed=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*check-png:[[:space:]]*\(.*\)/\1/p' "$dir/$name")
  if [ "$status" -ne "$expect_exit" ]; then
    echo "FAIL: run $part of $name exited with $status, expected $expect_exit" >&2
    echo "--- its standard error:" >&2
    cat "$dir/stderr" >&2
    failed=1
  fi
done

if [ -f "$base.expect" ]; then
  if ! diff -u --label expected --label actual "$base.expect" "$scratch/stdout" >&2; then
    echo "FAIL: the standard output of $name differs from $(basename "$base").expect" >&2
    failed=1
  fi
fi

if [ -f "$base.expect-match" ]; then
  if ! awk '
    NR == FNR { want[FNR] = $0; n = FNR; next }
    { got++; if (got > n) { printf "extra output line %d: %s\n", got, $0; bad = 1; next }
      if ($0 !~ ("^(" want[got] ")$")) { printf "line %d: %s\n  does not match: %s\n", got, $0, want[got]; bad = 1 } }
    END { if (got < n) { printf "output ends after %d lines, %d expected\n", got, n; bad = 1 }; exit bad }
  ' "$base.expect-match" "$scratch/stdout" >&2; then
    echo "FAIL: the standard output of $name does not match $(basename "$base").expect-match" >&2
    failed=1
  fi
fi

if [ -f "$base.expect-stderr" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    [ -z "$line" ] && continue
    if ! grep -qF -- "$line" "$scratch/stderr"; then
      echo "FAIL: the standard error of $name lacks: $line" >&2
      failed=1
    fi
  done <"$base.expect-stderr"
  [ $failed -ne 0 ] && { echo "--- standard error:" >&2; cat "$scratch/stderr" >&2; }
fi

exit $failed
