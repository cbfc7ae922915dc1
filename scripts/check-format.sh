#!/usr/bin/env bash
# Checks that every tracked C++ source and header (the whole tree) is formatted
# as the project's .clang-format says. A file that drifts fails the check with
# clang-format's own lines (file:line:col: error: code should be
# clang-formatted) and a closing list of the files; `clang-format -i FILE`
# mends one. CLANG_FORMAT names another binary.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$ZOR_ROOT"

clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v git >/dev/null 2>&1; then
  echo "check-format: git is missing: it lists the files to check" >&2
  exit 1
fi
if ! answer=$(git rev-parse --is-inside-work-tree 2>&1); then
  echo "check-format: git cannot list the tracked files of $ZOR_ROOT: $answer" >&2
  exit 1
fi
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "check-format: $clang_format is missing (bash scripts/setup.sh installs it)" >&2
  exit 1
fi
# The tree is formatted by Debian 12's clang-format 14 (scripts/setup.sh);
# another major version lays out a few constructs differently.
version=$("$clang_format" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$version" != "14" ]; then
  echo "check-format: warning: $clang_format is version ${version:-unknown}, the tree is formatted by 14" >&2
fi

start=$SECONDS
report=$(mktemp)
trap 'rm -f "$report"' EXIT
count=$(git ls-files '*.cpp' '*.h' '*.inl' | wc -l)
jobs=$(nproc)
# Four calls a core: a call's start costs more than a file, and four share
# the work out evenly enough. xargs fails when any call did.
batch=$(((count + 4 * jobs - 1) / (4 * jobs)))
if ! git ls-files -z '*.cpp' '*.h' '*.inl' |
    xargs -0 -n "$((batch > 16 ? batch : 16))" -P "$jobs" "$clang_format" --dry-run -Werror --ferror-limit=0 \
      2>"$report"; then
  cat "$report" >&2
  drifted=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$report" | sort -u)
  if [ -n "$drifted" ]; then
    echo "check-format: $(echo "$drifted" | wc -l) file(s) not formatted (clang-format -i FILE mends one):" >&2
    echo "$drifted" | sed 's/^/  /' >&2
  else
    echo "check-format: $clang_format failed (its output is above)" >&2
  fi
  exit 1
fi
echo "check-format: $count files formatted ($((SECONDS - start)) s)"
