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
std::string Name() {                      // mangled with an ABI tag, which a pattern leaves out
    static int calls = 0;
    return std::to_string(++calls);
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
design 'engine::(anonymous namespace)::counter' 'engine::Name()::calls'
expect 1 "src/engine/A.cpp: engine::Shared()::perThread is a mutable static" "an unlisted thread-local fails with its file"
design 'engine::Shared()::perThread' 'engine::Name()::calls'
expect 1 "engine::(anonymous namespace)::counter is a mutable static" "an unlisted static fails (another section's table does not count)"
design 'engine::(anonymous namespace)::counter' 'engine::Shared()::*' 'engine::Name()::calls'
expect 0 "(3 entries)" "listed statics pass, a pattern's star matches, an ABI tag is no part of a name, the const string passes"
design 'engine::(anonymous namespace)::counter' 'engine::Shared()::*'
expect 1 "engine::Name()::calls is a mutable static" "a static of a function with an ABI tag is seen"
design 'engine::(anonymous namespace)::counter' 'engine::Shared()::*' 'engine::Name()::calls' 'engine::Gone::value'
expect 1 "no object has it (delete it from the list): engine::Gone::value" "a pattern that matches nothing fails"
design 'engine::(anonymous namespace)::counter' 'engine::Shared()::*' 'engine::Name()::calls' 'lab::Elsewhere::value'
expect 0 "(4 entries)" "a pattern of a layer whose objects were not read (a build without it) is not looked for"
[ $failed = 0 ] && echo "the process-wide check checks"
exit $failed
