#!/usr/bin/env bash
# Sets up, builds (optimised) and runs the host. Extra arguments go to the host.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$ZOR_ROOT"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zor_host
exec ./build/release/bin/zor_host "$@"
