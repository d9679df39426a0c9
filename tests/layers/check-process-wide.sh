#!/usr/bin/env bash
# Fails on a mutable static of the engine, the game, the emulated SDKs or the lab that DESIGN.md
# does not list under "What stays process-wide". Everything else a running game keeps lives in its
# engine's context (src/engine/core/Context.h), so that two engines in one process, one per
# thread, share none of it.
#
# It reads the compiled objects rather than the sources: every object in a writable data section
# (thread-local ones included) is such a static, however it was written. One whose source file
# (or a header) declares it const or constexpr is a constant built once (a table, a template) and
# passes. A listed pattern that matches nothing fails too, so the list only shrinks.
#
# usage: check-process-wide.sh ROOT OBJECT_DIR...   (ROOT holds DESIGN.md and src/)
set -uo pipefail
root="${1:?usage: check-process-wide.sh ROOT OBJECT_DIR...}"
shift
[ $# -gt 0 ] || { echo "usage: check-process-wide.sh ROOT OBJECT_DIR..." >&2; exit 2; }
design="$root/DESIGN.md"

# The listed symbols: the backticked patterns in the second column of the section's table
# (`*` stands for anything).
mapfile -t patterns < <(awk '
  /^## / { inside = ($0 ~ /^## What stays process-wide/); next }
  inside && /^\|/ { n = split($0, col, "|"); s = col[3];
    while (match(s, /`[^`]+`/)) { print substr(s, RSTART + 1, RLENGTH - 2); s = substr(s, RSTART + RLENGTH) } }' "$design")
if [ ${#patterns[@]} -eq 0 ]; then
  echo "$design has no table under \"## What stays process-wide\"" >&2
  exit 2
fi

# NAME<TAB>SOURCE for every object in .bss, .data (not .data.rel.ro, which is read-only once
# loaded), .tbss and .tdata of the given objects, in the layers' namespaces. Names are demangled
# after the compiler's suffixes (clang splits a global into "name.0") are taken off, and read
# without ABI tags ("[abi:cxx11]"), so that one pattern names a symbol under either compiler.
symbols() {
  local dir obj
  for dir in "$@"; do
    find "$dir" -name '*.o' | sort | while read -r obj; do
      objdump -t "$obj" | awk -F'\t' -v src="${obj#*.dir/}" '
        { n = split($1, f, " "); sec = f[n]
          if (sec !~ /^\.(bss|data|tbss|tdata)/ || sec ~ /^\.data\.rel\.ro/) next
          if (sec ~ /^\.(bss|data)/ && $1 !~ / O /) next   # section and file symbols
          name = $2; sub(/^[0-9a-f]+ +/, "", name); sub(/^\.hidden +/, "", name)
          if (name !~ /^_Z/) next
          sub(/(\.[0-9]+)+$/, "", name); sub(/\.o$/, "", src); print name "\t" src }'
    done
  done | c++filt | sed -E 's/\[abi:[A-Za-z0-9_]+\]//g' | while IFS=$'\t' read -r name src; do
    [[ $name =~ ^(engine|game|sdk|lab):: ]] || continue
    # An object left behind by a source that is gone is no part of the build.
    [ -f "$root/$src" ] && printf '%s\t%s\n' "$name" "$src"
  done | sort -u -t$'\t' -k1,1
}

# Whether `name` (the last part of a symbol) is declared const in `file` or in a header.
declared_const() {
  local name=$1 file=$2
  local decl="^[[:space:]]*(static[[:space:]]+)?(inline[[:space:]]+)?(const|constexpr)[[:space:]][^;=]*[^A-Za-z0-9_]${name}[[:space:]]*(=|;|\\{|\\[|\\()"
  [ -f "$root/$file" ] && grep -qE "$decl" "$root/$file" && return 0
  grep -rqE --include='*.h' "$decl" "$root/src"
}

status=0
declare -A used=()
while IFS=$'\t' read -r name src; do
  listed=0
  for p in "${patterns[@]}"; do
    # shellcheck disable=SC2053  # the pattern is a glob
    if [[ $name == $p ]]; then
      used[$p]=1
      listed=1
    fi
  done
  [ $listed = 1 ] && continue
  last=${name##*::}
  declared_const "$last" "$src" && continue
  echo "$src: $name is a mutable static that $design does not list as process-wide: keep it in the engine's context (Context::Current().Get<T>()), or list it with its reason" >&2
  status=1
done < <(symbols "$@")

# The layers whose objects were read (a build without the lab has no lab:: symbols to find).
read_layers=" "
for dir in "$@"; do read_layers+="$(basename "$dir" .dir) "; done
for p in "${patterns[@]}"; do
  [[ $read_layers == *" ${p%%::*} "* ]] || continue
  if [ -z "${used[$p]:-}" ]; then
    echo "listed in $design but no object has it (delete it from the list): $p" >&2
    status=1
  fi
done
[ $status = 0 ] && echo "process-wide state: only what $design lists (${#patterns[@]} entries)"
exit $status
