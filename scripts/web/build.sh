#!/usr/bin/env bash
# Installs what the browser build needs, builds its libraries once and the page (build/web/page).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/web/deps.sh
td_web_install_deps
td_web_build_libraries
cmake --preset web >/dev/null
cmake --build --preset web -j"${TD_JOBS:-$(nproc)}"
