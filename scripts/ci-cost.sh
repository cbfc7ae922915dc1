#!/usr/bin/env bash
# Measures what the test command costs CI. Clones the committed HEAD into a
# fresh folder and runs the test command's three steps there (configure,
# build, ctest), pinned to the given cores, then prints wall and CPU time of
# each step, the build's job time by kind (from the ninja log), the size of
# the build folder, the test list (count and checksum) and the test cases that
# ran (count and checksum of their sorted names, from the test reports).
#
#   scripts/ci-cost.sh [--cores 0,1] [--warm | --ccache] [--work DIR] [-- CMAKE_ARGS...]
#
# --cores  the CPUs the run may use (default 0,1: a 2-core CI machine)
# --warm   fill a private, empty ccache with a build of another clone first
#          (on the same cores, configure and build only; its figures are
#          printed too: a cold build with ccache on, as on a new CI machine),
#          then measure a second clone against it: CI after an earlier
#          landing. Prints the second build's ccache hits and misses.
# --ccache use the ccache as it is (warm from whatever this machine built).
#          Without --warm or --ccache, ccache is off: a cold run.
# --work   where the clones go (default: a new folder under /tmp); kept
# CMAKE_ARGS are added to `cmake --preset sanitize`, to measure one setting
# against another (e.g. -DZOR_TEST_PCH=OFF).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cores=0,1
warm=0
work=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="$2"; shift 2 ;;
    --warm) warm=1; shift ;;
    --ccache) warm=2; shift ;;
    --work) work="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--cores LIST] [--warm | --ccache] [--work DIR] [-- CMAKE_ARGS...]" >&2; exit 2 ;;
  esac
done
cmake_args=("$@")
[ -n "$work" ] || work="$(mktemp -d /tmp/ci-cost.XXXXXX)"
mkdir -p "$work"
export CI=true

bash "$ZOR_ROOT/scripts/setup.sh"

steps() {  # the test command's steps in the clone $1 on the CPUs $2 (build only: $3 = build); timings into $1.times
  local dir="$1" pin=(taskset -c "$2") only="${3:-}"
  (
    cd "$dir"
    export CCACHE_BASEDIR="$dir"  # as .ci/run sets it
    "${pin[@]}" /usr/bin/time -f "configure %e %U %S" -a -o "$dir.times" cmake --preset sanitize "${cmake_args[@]}" >/dev/null
    [ "${CCACHE_DISABLE:-}" = 1 ] || ccache -z >/dev/null
    "${pin[@]}" /usr/bin/time -f "build %e %U %S" -a -o "$dir.times" cmake --build --preset sanitize >"$dir.build.log" 2>&1
    [ "${CCACHE_DISABLE:-}" = 1 ] || ccache -s >"$dir.ccache.txt"
    [ "$only" != build ] || exit 0
    "${pin[@]}" bash -c '/usr/bin/time -f "test %e %U %S" -a -o "$0.times" ctest --preset sanitize -j "$(nproc)"' "$dir" \
      >"$dir.test.log" 2>&1 || true
  )
}

clone() {
  rm -rf "$1" "$1".times "$1".ccache.txt "$1".cases.txt
  git -C "$ZOR_ROOT" rev-parse HEAD >/dev/null
  git clone -q "$ZOR_ROOT" "$1"
}

times() {  # prints the step timings of a .times file
  awk '/^(configure|build|test) / { printf "%-9s wall %7.1f s  cpu %7.1f s (user %.1f + sys %.1f)\n", $1, $2, $3 + $4, $3, $4; w += $2 }
       END { printf "%-9s wall %7.1f s\n", "total", w }' "$1"
}

report() {  # what the steps in the clone $1 cost; $2 names the run
  local dir="$1" build="$1/build/sanitize"
  echo "== $(git -C "$dir" log --oneline -1) on cores $cores, $2 ${cmake_args[*]}"
  times "$dir.times"
  [ ! -f "$dir.ccache.txt" ] || grep -E "Hits|Misses|Uncacheable" "$dir.ccache.txt"
  python3 - "$build/.ninja_log" <<'PY'
import sys, collections
runs = {}
for line in open(sys.argv[1]):
    if line.startswith('#'):
        continue
    start, end, _, out, command = line.rstrip('\n').split('\t')
    runs[out] = (start, end, command)   # the last run of each output
# A job with several outputs (a link and the test list it writes) has a line
# for each: count it once, under the output that says what it is.
edges = collections.defaultdict(list)
for out, run in runs.items():
    edges[run].append(out)
jobs = {}
for (start, end, _), outs in edges.items():
    out = min(outs, key=lambda o: (not (o.endswith('.o') or o.startswith('bin/') or o.endswith('.a')), o))
    jobs[out] = (int(end) - int(start)) / 1000.0
def kind(out):
    if out.endswith('.gch'): return 'precompiled header'
    if out.endswith('.o'):
        for prefix, k in (('tests/', 'test code'), ('fuzz/', 'fuzz corpus code'), ('bench/', 'benchmark code'),
                          ('tools/', 'tool code'), ('src/', 'library code')):
            if out.startswith(prefix): return k
        return 'other code'
    if out.startswith(('bin/test_', 'bin/zor_host_frame_check', 'bin/zor_test_main_probe')): return 'test links'
    if out.startswith(('bin/fuzz_', 'bin/zor_fuzz_corpora')): return 'fuzz corpus links'
    if out.startswith('bin/bench_'): return 'benchmark links'
    if out.startswith('bin/'): return 'other links'
    if out.endswith('.a'): return 'archives'
    return 'other'
total = collections.defaultdict(lambda: [0, 0.0])
for out, t in jobs.items():
    k = total[kind(out)]; k[0] += 1; k[1] += t
all_t = sum(t for _, t in total.values())
print('job time by kind (s, summed over jobs):')
for k, (n, t) in sorted(total.items(), key=lambda kv: -kv[1][1]):
    print(f'  {k:20s} {n:5d} jobs {t:8.1f} s  {100 * t / all_t:5.1f} %')
print(f'  {"all":20s} {sum(n for n, _ in total.values()):5d} jobs {all_t:8.1f} s')
PY
  echo "build folder: $(du -sh "$build" | cut -f1)"
  (cd "$dir" && ctest --preset sanitize -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort) >"$dir.tests.txt"
  echo "tests: $(wc -l <"$dir.tests.txt"), list checksum $(sha256sum <"$dir.tests.txt" | cut -c1-16) ($dir.tests.txt)"
  [ ! -f "$dir.test.log" ] || grep -E "tests passed|tests failed" "$dir.test.log" || tail -5 "$dir.test.log"
  [ ! -d "$build/test-results" ] || python3 - "$build/test-results" "$dir.cases.txt" <<'PY'
import glob, hashlib, os, sys
import xml.etree.ElementTree as ET
cases, failed = [], 0
for report in glob.glob(os.path.join(sys.argv[1], '*.xml')):
    for case in ET.parse(report).getroot().iter('testcase'):
        cases.append(case.get('classname') + '.' + case.get('name'))
        failed += case.find('failure') is not None
text = ''.join(name + '\n' for name in sorted(cases))
open(sys.argv[2], 'w').write(text)
print(f'test cases: {len(cases)} ran, {failed} failed, list checksum '
      f'{hashlib.sha256(text.encode()).hexdigest()[:16]} ({sys.argv[2]})')
PY
}

if [ "$warm" = 1 ]; then
  export CCACHE_DIR="$work/ccache"
  export CCACHE_MAXSIZE=20G  # room for a whole build: nothing evicted before the second clone
  rm -rf "$CCACHE_DIR"
  clone "$work/prime"
  steps "$work/prime" "$cores" build
  report "$work/prime" "priming build, empty ccache"
  rm -rf "$work/prime"  # a build folder is large; the ccache keeps what the second clone needs
  clone "$work/run"
elif [ "$warm" = 2 ]; then
  clone "$work/run"
else
  export CCACHE_DISABLE=1
  clone "$work/run"
fi
steps "$work/run" "$cores"
kind=cold
[ "$warm" = 1 ] && kind=warm
[ "$warm" = 2 ] && kind="with the machine's ccache"
report "$work/run" "$kind"
