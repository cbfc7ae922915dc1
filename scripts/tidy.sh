#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the C++ files that a change
# touches: those that differ between the working tree and where the branch
# left BASE (main by default). Not part of the test command.
#
#   bash scripts/tidy.sh [BASE]
#
# A header is checked through the source of its name beside it, else through
# a source that includes it. The findings shown are those in the touched
# files; the exit status is 1 when there is one. The compile commands are the
# sanitize build's (build/sanitize/compile_commands.json, written by
# configuring it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$ZOR_ROOT"

base="${1:-main}"
build=build/sanitize
if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset sanitize >/dev/null
fi

fork="$(git merge-base "$base" HEAD)"
mapfile -t touched < <({
  git diff --name-only --diff-filter=d "$fork" -- '*.cpp' '*.h' '*.inl'
  git ls-files --others --exclude-standard -- '*.cpp' '*.h' '*.inl'
} | sort -u)
if [ ${#touched[@]} -eq 0 ]; then
  echo "tidy: no C++ file differs from $base"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The build compiles most sources in unity batches: a source's command is its
# batch's, with the source in place of the batch. Flags that only g++ knows
# and the sanitizer flags are left out.
python3 - "$build" "$work" "${touched[@]}" <<'EOF'
import json, os, re, shlex, shutil, subprocess, sys

build, work, touched = sys.argv[1], sys.argv[2], [os.path.abspath(f) for f in sys.argv[3:]]
commands = {}
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    commands.setdefault(source, (entry, source))
    if "/unity/" in source:
        for include in re.findall(r'(?m)^#include "([^"]+)"', open(source).read()):
            commands.setdefault(os.path.normpath(os.path.join(os.path.dirname(source), include)), (entry, source))

def includer(header):
    # A source that includes the header (the first one found), for a header
    # without a source of its name.
    name = os.path.basename(header)
    found = subprocess.run(["git", "grep", "-l", "-F", "/" + name + '"', "--", "*.cpp"],
                           capture_output=True, text=True).stdout.split()
    found += subprocess.run(["git", "grep", "-l", "-F", '"' + name + '"', "--", "*.cpp"],
                            capture_output=True, text=True).stdout.split()
    for candidate in sorted(set(os.path.abspath(f) for f in found)):
        if candidate in commands:
            return candidate
    return None


# The compiler's own warnings are g++'s business (the build makes them
# errors): only the checks' findings and what does not compile are shown.
dropped = {"-fcheck-new", "-Wno-subobject-linkage", "-Winvalid-pch", "-Werror"}
entries, skipped = [], []
for path in touched:
    source = path
    if not path.endswith(".cpp"):
        source = os.path.splitext(path)[0] + ".cpp"
        if source not in commands:
            source = includer(path)
    if source not in commands:
        skipped.append(os.path.relpath(path))
        continue
    entry, compiled = commands[source]
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, i = [], 0
    while i < len(args):
        arg = args[i]
        if arg == "-o":
            i += 2
            continue
        if arg == "-include" and i + 1 < len(args) and args[i + 1].endswith(".hxx"):
            # g++'s precompiled header: clang reads a copy of its text, away
            # from the .gch beside it that clang cannot read.
            copy = os.path.join(work, "pch", str(abs(hash(args[i + 1]))) + ".h")
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            shutil.copyfile(args[i + 1], copy)
            kept += ["-include", copy]
            i += 2
            continue
        if arg not in dropped and not arg.startswith(("-Werror=", "-fsanitize", "-fno-sanitize")):
            kept.append(source if os.path.normpath(os.path.join(entry["directory"], arg)) == compiled else arg)
        i += 1
    if not any(e["file"] == source for e in entries):
        entries.append({"directory": entry["directory"], "file": source, "arguments": kept})

json.dump(entries, open(os.path.join(work, "compile_commands.json"), "w"))
with open(os.path.join(work, "sources"), "w") as out:
    out.write("".join(e["file"] + "\n" for e in entries))
# Findings are shown in the touched files only, not in the headers they
# include nor in the source checked for a header.
with open(os.path.join(work, "headers"), "w") as out:
    out.write("^(" + "|".join(re.escape(p) for p in touched) + ")$")
with open(os.path.join(work, "lines"), "w") as out:
    json.dump([{"name": p} for p in touched], out)
for path in skipped:
    print("tidy: " + path + ": no compile command in " + build + " (a new file needs the preset configured again), not checked")
EOF

count="$(wc -l <"$work/sources")"
if [ "$count" -eq 0 ]; then
  echo "tidy: nothing to check"
  exit 0
fi
echo "tidy: ${#touched[@]} touched file(s) against $base, $count source(s) to check"
start=$SECONDS
# Each run says on standard error how many warnings it generated; anything
# else there (a source that does not compile) is shown.
xargs -P "$(nproc)" -n 1 clang-tidy -p "$work" --quiet --header-filter="$(cat "$work/headers")" \
  --line-filter="$(cat "$work/lines")" <"$work/sources" >"$work/findings" 2>"$work/stderr" || true
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$work/stderr" >&2 || true
cat "$work/findings"
findings="$(grep -c -E '(^|: )(warning|error): ' "$work/findings" || true)"
echo "tidy: $findings finding(s) in the touched files ($((SECONDS - start)) s)"
[ "$findings" -eq 0 ]
