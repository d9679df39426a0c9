#!/usr/bin/env bash
# What --script takes: a folder is refused (exit 2), a source that never ends a line (/dev/zero)
# stops at the line bound with a clear error (exit 1) instead of growing without end.
#   script-input.sh BINARY
set -uo pipefail
binary=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$binary" --headless --scene widgets --data-dir "$scratch/data" --script "$scratch" >/dev/null 2>"$scratch/err"
status=$?
[ "$status" -eq 2 ] || fail "a folder as script gave exit code $status, expected 2"
grep -qF "cannot read the script $scratch: it is a folder" "$scratch/err" || fail "the message: $(cat "$scratch/err")"

# A bounded amount of memory and time, so that a run that grows the line cannot take the machine
# (a sanitizer's runtime reserves more address space than any bound: it gets the time limit only).
limit=4000000
# (TD_SANITIZED=1 from the build's tests; clang links the runtime into the binary, where ldd
# cannot see it.)
{ [ "${TD_SANITIZED:-0}" = 1 ] || ldd "$binary" 2>/dev/null | grep -qE 'lib(a|t)san'; } && limit=unlimited
( ulimit -v "$limit"; timeout 60 "$binary" --headless --scene widgets --data-dir "$scratch/data" --script /dev/zero ) \
  >/dev/null 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "--script /dev/zero gave exit code $status, expected 1: $(tail -n 2 "$scratch/err")"
grep -qF "/dev/zero:1: the line is longer than 4096 bytes" "$scratch/err" || fail "the message: $(cat "$scratch/err")"
echo "ok"
