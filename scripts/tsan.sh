#!/usr/bin/env bash
# Builds the ThreadSanitizer preset (the whole tree but the benchmarks) and
# runs the test folders whose code starts threads, and the host's tests, under
# it (`ctest --preset tsan`: the list is the preset's name filter). Any report
# fails the run: the test preset's TSAN_OPTIONS stop a program at its first
# report, and the reports are also written to build/tsan/tsan-reports, which
# must stay empty (a host test passes on its output alone, so a report after
# the output would otherwise go unseen). Extra arguments go to ctest; ZOR_JOBS
# sets the build's jobs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$ZOR_ROOT"
bash scripts/setup.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan ${ZOR_JOBS:+-j "$ZOR_JOBS"}
reports="$ZOR_ROOT/build/tsan/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
status=0
TSAN_OPTIONS="log_path=$reports/report${TSAN_OPTIONS:+:$TSAN_OPTIONS}" \
  ctest --preset tsan -j "$(nproc)" "$@" || status=$?
if [ -n "$(ls -A "$reports")" ]; then
  cat "$reports"/*
  echo "tsan: ThreadSanitizer reported (the reports above, in $reports)" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
