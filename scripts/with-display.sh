#!/usr/bin/env bash
# Runs a command that opens a window:  with-display.sh COMMAND [ARGS...]
# With DISPLAY or WAYLAND_DISPLAY set it runs as it is; else under a virtual display (xvfb-run,
# package xvfb); without one it exits 77, which the tests take as skipped.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then exec "$@"; fi
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$@"
fi
echo "with-display.sh: no display and no xvfb-run (package xvfb): $1 not run" >&2
exit 77
