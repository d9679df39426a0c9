#!/usr/bin/env bash
# The process-wide check itself, on two small objects: what passes, what fails and what it names.
# usage: check-process-wide-test.sh [C++ COMPILER]
set -uo pipefail
check="$(dirname "$0")/check-process-wide.sh"
cxx="${1:-c++}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/engine" "$tmp/obj/CMakeFiles/engine.dir/src/engine"
cat >"$tmp/src/engine/A.cpp" <<'CPP'
#include <string>
namespace engine {
namespace {
int counter = 0;                          // mutable: must be listed
const std::string kWords = "built once";  // a constant built at start-up
}  // namespace
int Next() { return ++counter + static_cast<int>(kWords.size()); }
int& Shared() {
    thread_local int perThread = 0;       // thread-local counts as well
    return perThread;
}
}  // namespace engine
CPP
"$cxx" -std=c++20 -O1 -c "$tmp/src/engine/A.cpp" -o "$tmp/obj/CMakeFiles/engine.dir/src/engine/A.cpp.o" || exit 1
failed=0
expect() {  # expect STATUS TEXT-IN-OUTPUT DESCRIPTION
  local out status
  out=$("$check" "$tmp" "$tmp/obj/CMakeFiles/engine.dir" 2>&1)
  status=$?
  if [ "$status" -ne "$1" ] || ! grep -qF -- "$2" <<<"$out"; then
    echo "FAIL: $3 (exit $status)"; echo "$out"; failed=1
  fi
}
design() {  # design PATTERN...: a DESIGN.md listing the patterns
  { echo "# Design"; echo "## What stays process-wide"; echo "| What | Symbols | Why |"; echo "|---|---|---|"
    for p in "$@"; do echo "| x | \`$p\` | y |"; done; echo "## Next"; echo "| a | \`engine::*\` | b |"; } >"$tmp/DESIGN.md"
}
design 'engine::(anonymous namespace)::counter'
expect 1 "src/engine/A.cpp: engine::Shared()::perThread is a mutable static" "an unlisted thread-local fails with its file"
design 'engine::Shared()::perThread'
expect 1 "engine::(anonymous namespace)::counter is a mutable static" "an unlisted static fails (another section's table does not count)"
design 'engine::(anonymous namespace)::counter' 'engine::Shared()::*'
expect 0 "(2 entries)" "listed statics pass, a pattern's star matches, the const string passes"
design 'engine::(anonymous namespace)::counter' 'engine::Shared()::*' 'engine::Gone::value'
expect 1 "no object has it (delete it from the list): engine::Gone::value" "a pattern that matches nothing fails"
[ $failed = 0 ] && echo "the process-wide check checks"
exit $failed
