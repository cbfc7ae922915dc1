#!/usr/bin/env bash
# Lists every float-to-integer conversion of the shipped sources (src/,
# MobileSDK/, msdk/, extern/), outside system headers and the checked
# conversion itself, as "file:line:col: source line", one a line, sorted.
# Reads the sanitize build's compile commands (configure it first).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DB="$ROOT/build/sanitize/compile_commands.json"
JOBS="${JOBS:-6}"
[ -f "$DB" ] || { echo "float-casts: $DB missing (cmake --preset sanitize)" >&2; exit 1; }
command -v clang-query >/dev/null || { echo "float-casts: clang-query missing" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The shipped sources' entries (the unity batches and the files built on
# their own), less the options clang does not know.
python3 - "$ROOT" "$DB" "$WORK" <<'EOF'
import json, os, sys
root, db, work = sys.argv[1:4]
keep = []
for entry in json.load(open(db)):
    rel = os.path.relpath(entry["file"], root)
    if not (rel.startswith("build/sanitize/src/unity/") or rel.split("/")[0] in ("src", "MobileSDK", "msdk", "extern")):
        continue
    args = [a for a in entry["command"].split() if a not in ("-fcheck-new", "-Wno-subobject-linkage")]
    keep.append(dict(entry, command=" ".join(args)))
json.dump(keep, open(os.path.join(work, "compile_commands.json"), "w"))
with open(os.path.join(work, "files"), "w") as out:
    out.write("\n".join(e["file"] for e in keep) + "\n")
EOF

MATCHER='castExpr(hasCastKind("CK_FloatingToIntegral"), unless(isExpansionInSystemHeader()))'
xargs -P "$JOBS" -n 1 -a "$WORK/files" \
    clang-query -p "$WORK" --extra-arg=-Wno-everything -c 'set output diag' -c "match $MATCHER" \
    >"$WORK/out" 2>"$WORK/err" || { cat "$WORK/err" >&2; exit 1; }
# clang-query answers 0 for a file it could not parse: a file with errors
# would go unlisted.
if grep -q ": error: " "$WORK/err"; then
    grep ": error: " "$WORK/err" | head -20 >&2
    echo "float-casts: some files did not parse" >&2
    exit 1
fi

# "path:line:col: note: "root" binds here" then the source line.
python3 - "$ROOT" "$WORK/out" <<'EOF'
import os, re, sys
root, out = sys.argv[1:3]
lines = open(out, errors="replace").read().splitlines()
found = {}
for i, line in enumerate(lines):
    m = re.match(r'^(/[^:]+):(\d+):(\d+): note: "root" binds here', line)
    if not m:
        continue
    path = os.path.relpath(os.path.realpath(m.group(1)), root)
    if path == "src/core/math/DataBounds.h":
        continue
    source = lines[i + 1].strip() if i + 1 < len(lines) else ""
    found[(path, int(m.group(2)), int(m.group(3)))] = source
for (path, line, col), source in sorted(found.items()):
    print(f"{path}:{line}:{col}: {source}")
print(f"float-casts: {len(found)} conversions", file=sys.stderr)
EOF
