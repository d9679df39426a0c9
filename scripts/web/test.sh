#!/usr/bin/env bash
# ./test web: builds the browser build and plays it in headless Chromium (tests/web).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/build.sh
source scripts/web/deps.sh
td_web_node_modules
ctest --preset web
