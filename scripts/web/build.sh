#!/usr/bin/env bash
# Installs what the browser build needs, builds its libraries once and the page (build/web/page).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/web/deps.sh
td_web_install_deps
td_web_build_libraries
# TD_WERROR=ON treats the compiler's warnings as errors, as in the other presets.
cmake --preset web ${TD_WERROR:+-DTD_WERROR="$TD_WERROR"} >/dev/null
cmake --build --preset web -j"${TD_JOBS:-$(nproc)}"
