#!/usr/bin/env bash
# clang-tidy over the project's sources with the checks of .clang-tidy:  scripts/tidy.sh [JOBS] [FILE...]
# (all of src/ when no file is named). It reads the compile commands of build/tidy, a clang
# configuration that is only configured, never built. Exits 1 when a check reports anything.
# The static analyser runs shallow (less inlining across calls: a third of the time, so the
# whole run fits in CI); TD_TIDY_DEEP=1 runs it in full, which also follows values through the
# functions a function calls.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
shift || true
cmake --preset tidy >/dev/null || exit 2
files=("$@")
# The sources this configuration builds (the lab's only where its packages are installed).
[ ${#files[@]} -eq 0 ] && mapfile -t files < <(git ls-files 'src/*.cpp' |
  grep -F -x -f <(sed -n "s|^ *\"file\": \"$PWD/\(.*\)\",\?$|\1|p" build/tidy/compile_commands.json))
log=build/tidy/tidy.log
mode=(--extra-arg=-Xclang --extra-arg=-analyzer-config --extra-arg=-Xclang --extra-arg=mode=shallow)
[ "${TD_TIDY_DEEP:-0}" = 1 ] && mode=()
printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 4 clang-tidy-14 -p build/tidy --quiet "${mode[@]}" 2>/dev/null >"$log"
# Each header's findings come once per file that includes it: each is reported once.
findings=$(grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' "$log" | sort -u)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "clang-tidy: $(wc -l <<<"$findings") findings in ${#files[@]} files (the whole output: $log)" >&2
  exit 1
fi
echo "clang-tidy: ${#files[@]} files, nothing found"
