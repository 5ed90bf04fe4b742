#!/usr/bin/env bash
# Sets up, builds and starts suchi on this desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target suchi
exec ./build/default/app/suchi "$@"
