#!/usr/bin/env bash
# Sets up, checks the format and the layers, builds and runs every test
# (sanitizer build). Extra arguments go to ctest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$ZOR_ROOT"
bash scripts/setup.sh
# The two source checks take seconds: a drift or an include up the layers
# stops the run before the build, naming the file and line. The layer check's
# own tests run first.
bash scripts/check-format.sh
python3 scripts/check-layers-test.py
python3 scripts/check-layers.py
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize -j "$(nproc)" "$@"
