#!/usr/bin/env python3
"""Checks that no include runs up (or across) the layers.

The layers, their folders and their dependencies are read from the build
itself: every zor_layer(NAME DIRS ... DEPS ...) call of src/CMakeLists.txt,
the host's targets of src/host/CMakeLists.txt and the include folders the
build gives them (cmake/ZorLayers.cmake and the target_include_directories
of src/CMakeLists.txt). A layer may include its own files and those of the
layers it depends on, directly or through others.

Every #include "..." of every source and header under src/, MobileSDK/,
msdk/ and extern/ is resolved as the compiler resolves it (the including
file's folder first, then the include folders in the build's order). One
that names a file of a layer the including file's layer does not depend on
fails the check with the file and line. An include that resolves to no file
of the tree (a system or third-party header, a generated file) is no layer
edge. Tests, tools, fuzz targets and benchmarks are not checked: they may
include any layer they link.

Exit status: 0 when every include keeps to the layers, 1 when one does not
or the build files cannot be read. --root TREE checks another tree than the
one the script lies in (scripts/check-layers-test.py does).
"""

import os
import posixpath
import re
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHECKED_FOLDERS = ["src", "MobileSDK", "msdk", "extern"]
SOURCE_SUFFIXES = (".cpp", ".cc", ".c", ".h", ".hpp", ".inl")
# The host is one unit: its targets (the program and the keyboard library)
# share the folder.
HOST_FOLDER = "src/host"
HOST_UNIT = "host"


class BuildFileError(Exception):
    pass


# --- Reading CMake files ---------------------------------------------------


BRACKET_OPEN = re.compile(r"\[(=*)\[")
COMMAND_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\s*\(")


def skip_comment(text, i):
    """The index past the CMake comment that starts at text[i] ("#"), a
    bracket comment or a line comment, and the newlines it spans."""
    m = BRACKET_OPEN.match(text, i + 1)
    end = text.find("]" + m.group(1) + "]", i) if m else text.find("\n", i)
    if end < 0:
        end = len(text)
    return end + (len(m.group(0)) if m else 0), text.count("\n", i, end)


def cmake_commands(path):
    """Yields (command, [arguments], line) of a CMake file, comments left out.

    Arguments are kept as written, quoted ones without their quotes; bracket
    arguments and nested parentheses are handled as CMake does."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    i, n, line = 0, len(text), 1
    bracket_open = BRACKET_OPEN
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c == "#":
            i, newlines = skip_comment(text, i)
            line += newlines
        elif c.isalpha() or c == "_":
            m = COMMAND_NAME.match(text, i)
            if not m:
                i += 1
                continue
            name = m.group(0).split("(")[0].strip().lower()
            start_line = line
            line += text.count("\n", i, m.end())
            i = m.end()
            args, depth, current = [], 0, None
            while i < n:
                c = text[i]
                if c == "\n":
                    line += 1
                if c == "#":
                    i, newlines = skip_comment(text, i)
                    line += newlines
                    continue
                if c == '"':
                    j = i + 1
                    while j < n and text[j] != '"':
                        j += 2 if text[j] == "\\" else 1
                    line += text.count("\n", i, j)
                    if current is not None:
                        args.append(current)
                        current = None
                    args.append(text[i + 1 : j])
                    i = j + 1
                    continue
                m2 = bracket_open.match(text, i)
                if m2 and current is None:
                    end = text.find("]" + m2.group(1) + "]", i)
                    if end < 0:
                        end = n
                    line += text.count("\n", i, end)
                    args.append(text[m2.end() : end])
                    i = end + len(m2.group(0))
                    continue
                if c.isspace() or c in "()":
                    if current is not None:
                        args.append(current)
                        current = None
                    if c == "(":
                        depth += 1
                    elif c == ")":
                        if depth == 0:
                            i += 1
                            break
                        depth -= 1
                    i += 1
                    continue
                current = (current or "") + c
                i += 1
            yield name, args, start_line
        else:
            i += 1


def expand(value, variables):
    """Expands ${VAR} references; None when one of them is not known."""
    unknown = []

    def replace(m):
        name = m.group(1)
        if name not in variables:
            unknown.append(name)
            return ""
        return variables[name]

    while True:
        expanded = re.sub(r"\$\{([A-Za-z0-9_]+)\}", replace, value)
        if unknown:
            return None
        if expanded == value:
            return expanded
        value = expanded


def expand_args(args, variables):
    """Expands the arguments, a list variable into its items; None for an
    argument with an unknown variable."""
    result = []
    for arg in args:
        value = expand(arg, variables)
        if value is None:
            result.append(None)
        else:
            result.extend(item for item in value.split(";") if item)
    return result


def tree_folder(path, base):
    """The folder a CMake path names, relative to the root, or None when it
    lies outside the tree."""
    full = os.path.normpath(os.path.join(base, path))
    relative = os.path.relpath(full, ROOT)
    if relative.startswith(".."):
        return None
    return relative.replace(os.sep, "/")


def read_layer_include_folders():
    """The include folders that zor_layer() gives every layer."""
    path = os.path.join(ROOT, "cmake", "ZorLayers.cmake")
    folders, inside = [], False
    variables = {"PROJECT_SOURCE_DIR": ROOT}
    for name, args, _ in cmake_commands(path):
        if name == "function":
            inside = bool(args) and args[0] == "zor_layer"
        elif name == "endfunction":
            inside = False
        elif inside and name == "target_include_directories":
            for value in expand_args(args[1:], variables):
                if value in ("PUBLIC", "INTERFACE", "PRIVATE", "SYSTEM", "BEFORE", "AFTER", None):
                    continue
                folder = tree_folder(value, ROOT)
                if folder and folder not in folders:
                    folders.append(folder)
    if not folders:
        raise BuildFileError(f"{os.path.relpath(path, ROOT)}: zor_layer() gives its layers no include folder")
    return folders


def read_layers():
    """Returns (units, deps, include_folders): units maps a unit (a layer, or
    the host) to its folders, deps a unit to the units it links directly."""
    path = os.path.join(ROOT, "src", "CMakeLists.txt")
    shown = os.path.relpath(path, ROOT)
    variables = {"PROJECT_SOURCE_DIR": ROOT, "CMAKE_CURRENT_SOURCE_DIR": os.path.dirname(path)}
    units, deps = {}, {}
    include_folders = read_layer_include_folders()
    extra_includes = []
    for name, args, line in cmake_commands(path):
        if name == "set" and args:
            value = expand(";".join(args[1:]), variables)
            if value is not None:
                variables[args[0]] = value
        elif name == "zor_layer":
            if not args:
                raise BuildFileError(f"{shown}:{line}: zor_layer() without a name")
            layer, section = args[0], None
            folders, layer_deps = [], []
            for arg in args[1:]:
                if arg in ("DIRS", "DEPS", "SYSTEM_LIBS"):
                    section = arg
                    continue
                if section == "DIRS":
                    values = expand_args([arg], variables)
                    if None in values:
                        raise BuildFileError(f"{shown}:{line}: {layer}: cannot read the folder {arg}")
                    for value in values:
                        folder = tree_folder(value, ROOT)
                        if folder is None or not os.path.isdir(os.path.join(ROOT, folder)):
                            raise BuildFileError(f"{shown}:{line}: {layer}: the folder {value} is not in the tree")
                        folders.append(folder)
                elif section == "DEPS":
                    layer_deps.extend(v for v in expand_args([arg], variables) if v)
            if not folders:
                raise BuildFileError(f"{shown}:{line}: {layer} names no folder")
            units[layer] = folders
            deps[layer] = layer_deps
        elif name == "target_include_directories" and args and args[0] in units:
            for value in expand_args(args[1:], variables):
                if value in ("PUBLIC", "INTERFACE", "PRIVATE", "SYSTEM", "BEFORE", "AFTER", None):
                    continue
                folder = tree_folder(value, ROOT)
                if folder and folder not in include_folders and folder not in extra_includes:
                    extra_includes.append(folder)
    if not units:
        raise BuildFileError(f"{shown}: no zor_layer() call")
    units[HOST_UNIT] = [HOST_FOLDER]
    deps[HOST_UNIT] = read_host_deps()
    return units, deps, include_folders + extra_includes


def read_host_deps():
    """The libraries the host's targets link (their union)."""
    path = os.path.join(ROOT, *HOST_FOLDER.split("/"), "CMakeLists.txt")
    targets, linked = set(), []
    for name, args, _ in cmake_commands(path):
        if name in ("add_library", "add_executable") and args:
            targets.add(args[0])
        elif name == "target_link_libraries" and args:
            linked.extend(a for a in args[1:] if a not in ("PUBLIC", "PRIVATE", "INTERFACE"))
    if not targets:
        raise BuildFileError(f"{os.path.relpath(path, ROOT)}: the host has no target")
    return [lib for lib in linked if lib not in targets]


def reachable(deps):
    """Each unit's dependencies, direct or through others."""
    closure = {}
    for unit in deps:
        seen, pending = set(), list(deps[unit])
        while pending:
            dep = pending.pop()
            if dep in seen or dep not in deps:
                continue
            seen.add(dep)
            pending.extend(deps[dep])
        closure[unit] = seen
    return closure


# --- Reading C++ sources ----------------------------------------------------

# A quoted include at the start of a line.
DIRECTIVE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"\n]+)"', re.MULTILINE)

# One token a match: a quoted include at the start of a line, or a comment or
# literal to step over (an include in one of them is none). A quote inside a
# number (1'000) is a digit separator, not a character literal.
TOKENS = re.compile(
    r"""(?=[ \t\#/"'uULR])(?:
      ^[ \t]*\#[ \t]*include[ \t]*"(?P<include>[^"\n]+)"
    | //[^\n]*
    | /\*.*?(?:\*/|\Z)
    | (?<![0-9A-Za-z_])(?:u8|u|U|L)?R"(?P<delimiter>[^()\\\s]{0,16})\(.*?(?:\)(?P=delimiter)"|\Z)
    | "(?:\\.|[^"\\\n])*"
    | (?:(?<![0-9A-Za-z_])|(?<=\bu8)|(?<=\b[uUL]))'(?:\\.|[^'\\\n])*'
    )""",
    re.MULTILINE | re.DOTALL | re.VERBOSE,
)


def quoted_includes(text):
    """Yields (line, path) of each #include "..." directive, leaving out
    those inside comments and string literals."""
    line, counted = 1, 0
    if "/*" in text or 'R"' in text:
        # Only a block comment or a raw string can hide a whole line.
        matches = ((m.start(), m.group("include")) for m in TOKENS.finditer(text))
    else:
        matches = ((m.start(), m.group(1)) for m in DIRECTIVE.finditer(text))
    for start, include in matches:
        if include is not None:
            line += text.count("\n", counted, start)
            counted = start
            yield line, include


# --- The check ----------------------------------------------------------------


def source_files():
    for folder in CHECKED_FOLDERS:
        top = os.path.join(ROOT, folder)
        for directory, subfolders, files in os.walk(top):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), ROOT).replace(os.sep, "/")


def unit_of(path, folders_by_length):
    for folder, unit in folders_by_length:
        if path == folder or path.startswith(folder + "/"):
            return unit
    return None


def resolve(include, including, include_folders, known):
    """The tree file an include names, relative to the root, or None. known
    keeps the answers of the file system."""
    if include.startswith("/"):
        return None
    for folder in [posixpath.dirname(including)] + include_folders:
        path = posixpath.normpath(folder + "/" + include)
        if path == ".." or path.startswith("../"):
            continue
        found = known.get(path)
        if found is None:
            found = known[path] = os.path.isfile(os.path.join(ROOT, path))
        if found:
            return path
    return None


def main(argv):
    global ROOT
    if len(argv) == 2 and argv[0] == "--root":
        ROOT = os.path.abspath(argv[1])
    elif argv:
        print("usage: check-layers.py [--root TREE]", file=sys.stderr)
        return 2
    start = time.monotonic()
    try:
        units, deps, include_folders = read_layers()
    except (OSError, UnicodeDecodeError, BuildFileError) as error:
        print(f"check-layers: cannot read the layers: {error}", file=sys.stderr)
        return 1
    closure = reachable(deps)
    folders_by_length = sorted(
        ((folder, unit) for unit, folders in units.items() for folder in folders), key=lambda p: -len(p[0])
    )

    failures, files, edges, known = [], 0, 0, {}
    for path in source_files():
        files += 1
        unit = unit_of(path, folders_by_length)
        if unit is None:
            failures.append(f"{path}: belongs to no layer (no zor_layer() of src/CMakeLists.txt names its folder)")
            continue
        try:
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError as error:
            failures.append(f"{path}: cannot be read: {error.strerror}")
            continue
        for line, include in quoted_includes(text):
            target = resolve(include, path, include_folders, known)
            if target is None:
                continue
            target_unit = unit_of(target, folders_by_length)
            if target_unit == unit:
                continue
            edges += 1
            if target_unit is None:
                failures.append(f'{path}:{line}: includes "{include}" ({target}), which belongs to no layer')
            elif target_unit not in closure[unit]:
                allowed = ", ".join(sorted(closure[unit])) or "no other layer"
                failures.append(
                    f'{path}:{line}: {unit} includes "{include}" ({target}) of {target_unit}, '
                    f"which it does not depend on (it may include: {allowed})"
                )

    elapsed = time.monotonic() - start
    if failures:
        for failure in failures:
            print(failure, file=sys.stderr)
        print(
            f"check-layers: {len(failures)} include(s) or file(s) outside the layers "
            f"(the layers and their DEPS: src/CMakeLists.txt)",
            file=sys.stderr,
        )
        return 1
    print(f"check-layers: {files} files, {edges} includes between layers, all downwards ({elapsed:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
