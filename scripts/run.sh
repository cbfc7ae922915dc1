#!/usr/bin/env bash
# Sets up, builds (optimised) and runs the host. Without arguments it plays the
# game headless from a fresh home folder with the run's script
# (data/game/scripts/first_walk.txt) and writes the last frame as frame.png;
# arguments go to the host instead (zor_host --help lists them). The tools
# (zor_cook, zor_shaderpack, zor_animdump) are built beside the host, in
# build/release/bin/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$ZOR_ROOT"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zor_host zor_cook_tool zor_shaderpack zor_animdump
if [ "$#" -eq 0 ]; then
  home=build/release/run_home
  rm -rf "$home"
  exec ./build/release/bin/zor_host --home "$home" --script data/game/scripts/first_walk.txt
fi
exec ./build/release/bin/zor_host "$@"
