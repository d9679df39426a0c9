#!/usr/bin/env bash
# Fails when an #include runs from a lower layer to a higher one. The layers, lowest first:
# engine < desktop, sdk < game < app, tools, lab, with the browser layer (web) on desktop, below
# app. The game reaches the emulated SDKs only through the engine's Java bridge, so it includes
# neither backend.
set -euo pipefail
src="${1:?usage: check-includes.sh SRC_DIR}"
status=0
check() {  # check LAYER FORBIDDEN...
  local layer=$1; shift
  local pattern
  pattern=$(printf '%s|' "$@"); pattern=${pattern%|}
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)/" "$src/$layer" 2>/dev/null || true)
  if [ -n "$hits" ]; then
    echo "$layer must not include $*:" >&2
    echo "$hits" >&2
    status=1
  fi
}
check engine desktop sdk game app tools lab web
check desktop sdk game app tools lab web
check sdk game app tools lab web
check game desktop sdk app tools lab web
check lab desktop app tools web
check web sdk game app tools lab
[ $status = 0 ] && echo "layers hold: no include runs upwards"
exit $status
