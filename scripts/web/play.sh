#!/usr/bin/env bash
# ./play web [--port N]: builds the browser build and serves it on this machine's loopback; open
# the address it prints in a browser (the page needs the server's cross-origin isolation).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/build.sh >&2
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    *) echo "./play web: unknown option $1 (options: --port N)" >&2; exit 2 ;;
  esac
done
echo "Open the address below in a browser; Ctrl+C stops the server. Options in the address: ?dev, ?scene=Game, ?seed=N, ?ads=off" >&2
exec /usr/bin/python3 scripts/web/serve.py --port "$port"
