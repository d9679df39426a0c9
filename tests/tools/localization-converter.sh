#!/usr/bin/env bash
# The converter as a command: it writes where it is told, and never over the game's own table
# unless asked.   localization-converter.sh TOOL
set -uo pipefail
tool=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'ID,English,Vietnamese,Spanish,Portuguese,French,German,Korean,Japanese,ChineseTraditional,Norwegian,Dutch\n' >"$scratch/in.csv"
printf 'HELLO,"Hello, world",vi,es,pt,fr,de,ko,ja,zh,no,nl\n' >>"$scratch/in.csv"

"$tool" "$scratch/in.csv" "$scratch/out" >"$scratch/stdout" 2>"$scratch/stderr" || fail "a plain conversion failed: $(cat "$scratch/stderr")"
grep -qx 'HELLO,0,nl,"Hello, world",fr,de,ja,ko,no,pt,es,vi,zh' "$scratch/out/Localization.csv" || fail "unexpected output: $(cat "$scratch/out/Localization.csv")"

# The game's table, reached through TD_ASSETS_DIR as the game finds it.
mkdir -p "$scratch/assets/text"
echo 'ID,English,ChineseSimplified' >"$scratch/assets/text/Localization.csv"
before=$(cat "$scratch/assets/text/Localization.csv")
TD_ASSETS_DIR="$scratch/assets" "$tool" "$scratch/in.csv" "$scratch/assets/text" >/dev/null 2>"$scratch/stderr"
[ $? = 2 ] || fail "writing over the game's table was not refused"
grep -q "the game's own text table" "$scratch/stderr" || fail "the refusal does not say why: $(cat "$scratch/stderr")"
[ "$(cat "$scratch/assets/text/Localization.csv")" = "$before" ] || fail "the game's table was changed"
TD_ASSETS_DIR="$scratch/assets" "$tool" "$scratch/in.csv" "$scratch/assets/text" --replace-game-table >/dev/null 2>&1 || fail "--replace-game-table was refused"
grep -q '^HELLO,0,' "$scratch/assets/text/Localization.csv" || fail "--replace-game-table did not write"

# A broken sheet names the file and line and writes nothing.
printf 'ID,English\nK,"open\n' >"$scratch/bad.csv"
"$tool" "$scratch/bad.csv" "$scratch/bad-out" >/dev/null 2>"$scratch/stderr" && fail "a broken sheet converted"
grep -q "bad.csv:2: a quoted field" "$scratch/stderr" || fail "the error does not name the line: $(cat "$scratch/stderr")"
[ ! -e "$scratch/bad-out/Localization.csv" ] || fail "a broken sheet wrote a file"
# An empty sheet, or one not saved as UTF-8, is refused the same way.
: >"$scratch/empty.csv"
"$tool" "$scratch/empty.csv" "$scratch/empty-out" >/dev/null 2>"$scratch/stderr" && fail "an empty sheet converted"
grep -q "empty.csv: the file is empty" "$scratch/stderr" || fail "the empty sheet is not reported: $(cat "$scratch/stderr")"
[ ! -e "$scratch/empty-out/Localization.csv" ] || fail "an empty sheet wrote a file"
printf 'ID,English\nHELLO,caf\xe9\n' >"$scratch/latin1.csv"
"$tool" "$scratch/latin1.csv" "$scratch/latin1-out" >/dev/null 2>"$scratch/stderr" && fail "a Latin-1 sheet converted"
grep -q "latin1.csv:2: invalid UTF-8" "$scratch/stderr" || fail "the bad byte's line is not named: $(cat "$scratch/stderr")"
echo "localization-converter: ok"
