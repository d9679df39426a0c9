#!/usr/bin/env bash
# The game's folders in one order, each including only the folders below it. Prints the include
# graph of src/game (folder to folder, with the number of include lines) and fails when an
# include runs sideways or upwards, unless its file and header stand in the list of known
# backward includes beside this script. A listed include that no longer exists fails as well,
# so the list only ever shrinks. No header may include one that includes it back (however many
# headers lie between), so no file depends on itself.
#
#   check-game-order.sh SRC_DIR [BACKWARD_LIST]
set -euo pipefail
src="${1:?usage: check-game-order.sh SRC_DIR [BACKWARD_LIST]}"
list="${2:-$(dirname "$0")/game-backward-includes.txt}"
[ -d "$src/game" ] || { echo "no game folder in $src" >&2; exit 2; }
[ -r "$list" ] || { echo "cannot read the list of backward includes: $list" >&2; exit 2; }

# Lowest first; folders on one line are peers and include neither each other. A file of
# platform/ itself (not of one of its parts) ranks above the parts; ui/widgets is part of ui.
order='
text
art settings
records
progression
core
combat
waves
platform/ads platform/sidebar
platform/gamecenter
platform/start
platform
ui
scenes
'

# file:line:#include "game/..." for every include of a game header inside src/game.
includes=$(cd "$src" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/' game \
  --include='*.h' --include='*.cpp' | sort -t: -k1,1 -k2,2n)

awk -v order="$order" -v listfile="$list" '
function folder(path,    parts, n) {
  n = split(path, parts, "/")          # game/<folder>/.../<file>
  if (n < 3) return ""
  if (parts[2] == "platform") return (n >= 4) ? "platform/" parts[3] : "platform"
  return parts[2]
}
BEGIN {
  n = split(order, lines, "\n")
  for (i = 1; i <= n; i++) {
    if (lines[i] ~ /^[[:space:]]*$/) continue
    r++
    m = split(lines[i], names, " ")
    for (j = 1; j <= m; j++) { rank[names[j]] = r; seq[++folders] = names[j] }
  }
  while ((getline entry < listfile) > 0) {
    sub(/#.*/, "", entry)
    if (split(entry, f, " ") == 0) continue
    if (split(entry, f, " ") != 2) { printf "%s: not \"FILE HEADER\": %s\n", listfile, entry > "/dev/stderr"; bad = 1; continue }
    listed[f[1] " " f[2]] = 1
  }
}
{
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
  header = rest; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
  if (file ~ /\.h$/ && !((file SUBSEP header) in seenEdge)) {
    seenEdge[file SUBSEP header] = 1
    out[file, ++outs[file]] = header
  }
  from = folder(file); to = folder(header)
  if (!(from in rank)) { unknown[from] = 1; next }
  if (!(to in rank)) { unknown[to] = 1; next }
  if (from == to) next
  edges[from SUBSEP to]++
  if (rank[to] < rank[from]) next
  key = file " " header
  back[from SUBSEP to]++
  if (key in listed) { used[key] = 1; debt++ }
  else { printf "%s:%s includes %s: %s does not sit below %s\n", file, line, header, to, from > "/dev/stderr"; fresh++ }
}
function visit(h,    i, m, k, loop) {
  state[h] = 1; path[++depth] = h
  for (i = 1; i <= outs[h]; i++) {
    m = out[h, i]
    if (m in state) {
      if (state[m] == 1) {
        loop = m
        for (k = depth; k >= 1 && path[k] != m; k--) loop = path[k] " -> " loop
        printf "headers include each other: %s -> %s\n", m, loop > "/dev/stderr"
        cycles++
      }
    } else visit(m)
  }
  depth--; state[h] = 2
}
END {
  for (h in outs) if (!(h in state)) visit(h)
  if (cycles) bad = 1
  for (u in unknown) { printf "game/%s has no place in the order of the game'"'"'s folders (check-game-order.sh)\n", u > "/dev/stderr"; bad = 1 }
  print "include graph of src/game, lowest folder first (folder -> folder: include lines; BACK runs against the order):"
  for (i = 1; i <= folders; i++)
    for (j = 1; j <= folders; j++) {
      a = seq[i]; b = seq[j]
      if (!((a SUBSEP b) in edges)) continue
      arrows++
      mark = ((a SUBSEP b) in back) ? "  BACK" : ""
      if (mark != "") backs++
      printf "  %-20s -> %-20s %3d%s\n", a, b, edges[a SUBSEP b], mark
    }
  printf "%d arrows, %d of them backward; %d backward include lines listed as known debt; %d header cycles\n", arrows, backs, debt, cycles + 0
  for (k in listed)
    if (!(k in used)) { printf "listed but gone, delete the line from %s: %s\n", listfile, k > "/dev/stderr"; stale++ }
  if (fresh) printf "%d new backward include(s): include only folders below, or move the code\n", fresh > "/dev/stderr"
  exit (bad || fresh || stale) ? 1 : 0
}
' <<<"$includes"
