#!/usr/bin/env python3
"""Checks that no include runs up (or across) the layers, in the layers'
code and in their tests.

The layers, their folders and their dependencies are read from the build
itself: every zor_layer(NAME DIRS ... DEPS ...) call of src/CMakeLists.txt,
the host's targets of src/host/CMakeLists.txt and the include folders the
build gives them (cmake/ZorLayers.cmake and the target_include_directories
of src/CMakeLists.txt). A layer may include its own files and those of the
layers it depends on, directly or through others.

Every #include "..." and #include <...> of every source and header under
src/, MobileSDK/, msdk/ and extern/ is resolved as the compiler resolves it
(a quoted one in the including file's folder first, then both in the include
folders in the build's order). One that names a file of a layer the
including file's layer does not depend on fails the check with the file and
line. An include that resolves to no file of the tree (a system or
third-party header, a generated file) is no layer edge.

The tests of a layer are the folders of its test program, tests/<name>/ of
each zor_test_layer(<name> ...) of tests/*/CMakeLists.txt whose layer
library zor_<name> is a layer (a folder's own support folder included). A
test folder lives under the layer of the highest code it tests: its files
may include that layer, the layers under it and their tests' files. Their
includes are resolved with the tests' include folders as well (those of
tests/CMakeLists.txt and tools/CMakeLists.txt). A header of no layer and of
no layer's tests (the shared tests/support/, the tools' headers) is followed:
a test reaches every layer that header reaches, and one that reaches a layer
above the test's own fails, naming the test's file and line and the way
through. The tools' own tests (tests/tools), the tools, fuzz targets and
benchmarks are not checked: they may include any layer they link.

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

# An include at the start of a line, "quoted" or <angled>.
DIRECTIVE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(?:"([^"\n]+)"|<([^>\n]+)>)', re.MULTILINE)

# One token a match: an include at the start of a line, or a comment or
# literal to step over (an include in one of them is none). A quote inside a
# number (1'000) is a digit separator, not a character literal.
TOKENS = re.compile(
    r"""(?=[ \t\#/"'uULR])(?:
      ^[ \t]*\#[ \t]*include[ \t]*(?:"(?P<include>[^"\n]+)"|<(?P<angled>[^>\n]+)>)
    | //[^\n]*
    | /\*.*?(?:\*/|\Z)
    | (?<![0-9A-Za-z_])(?:u8|u|U|L)?R"(?P<delimiter>[^()\\\s]{0,16})\(.*?(?:\)(?P=delimiter)"|\Z)
    | "(?:\\.|[^"\\\n])*"
    | (?:(?<![0-9A-Za-z_])|(?<=\bu8)|(?<=\b[uUL]))'(?:\\.|[^'\\\n])*'
    )""",
    re.MULTILINE | re.DOTALL | re.VERBOSE,
)


def includes(text):
    """Yields (line, path, angled) of each #include "..." or <...> directive,
    leaving out those inside comments and string literals."""
    line, counted = 1, 0
    if "/*" in text or 'R"' in text:
        # Only a block comment or a raw string can hide a whole line.
        matches = ((m.start(), m.group("include"), m.group("angled")) for m in TOKENS.finditer(text))
    else:
        matches = ((m.start(), m.group(1), m.group(2)) for m in DIRECTIVE.finditer(text))
    for start, quoted, angled in matches:
        if quoted is not None or angled is not None:
            line += text.count("\n", counted, start)
            counted = start
            yield line, quoted if quoted is not None else angled, angled is not None


# --- The tests' build ------------------------------------------------------

TESTS_FOLDER = "tests"
# The build files whose include folders the tests' files are compiled with,
# besides the layers' (the shared test support, the tools' libraries).
TEST_INCLUDE_FILES = ["tests/CMakeLists.txt", "tools/CMakeLists.txt"]


def read_include_folders(shown):
    """Every tree folder that a target_include_directories of a CMake file
    names, in the file's order."""
    path = os.path.join(ROOT, *shown.split("/"))
    variables = {"PROJECT_SOURCE_DIR": ROOT, "CMAKE_CURRENT_SOURCE_DIR": os.path.dirname(path)}
    folders = []
    for name, args, _ in cmake_commands(path):
        if name != "target_include_directories":
            continue
        for value in expand_args(args[1:], variables):
            if value in ("PUBLIC", "INTERFACE", "PRIVATE", "SYSTEM", "BEFORE", "AFTER", None):
                continue
            folder = tree_folder(value, os.path.dirname(path))
            if folder and folder not in folders:
                folders.append(folder)
    return folders


def read_tests(units):
    """Returns (programs, include_folders): programs maps the folder of each
    layer's test program (tests/<name>) to its layer, include_folders the
    folders the tests' build adds to the layers'."""
    programs = {}
    top = os.path.join(ROOT, TESTS_FOLDER)
    if not os.path.isdir(top):
        return programs, []
    for name in sorted(os.listdir(top)):
        path = os.path.join(top, name, "CMakeLists.txt")
        if not os.path.isfile(path):
            continue
        for command, args, _ in cmake_commands(path):
            if command != "zor_test_layer" or not args:
                continue
            # test_<layer> tests the layer zor_<layer>; test_host the host.
            unit = args[0] if args[0] == HOST_UNIT else "zor_" + args[0]
            if unit in units:
                programs[f"{TESTS_FOLDER}/{name}"] = unit
    folders = []
    for shown in TEST_INCLUDE_FILES:
        if os.path.isfile(os.path.join(ROOT, *shown.split("/"))):
            folders.extend(f for f in read_include_folders(shown) if f not in folders)
    return programs, folders


# --- The check ----------------------------------------------------------------


def tree_files(folder):
    top = os.path.join(ROOT, *folder.split("/"))
    for directory, subfolders, files in os.walk(top):
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), ROOT).replace(os.sep, "/")


def source_files():
    for folder in CHECKED_FOLDERS:
        yield from tree_files(folder)


def unit_of(path, folders_by_length):
    for folder, unit in folders_by_length:
        if path == folder or path.startswith(folder + "/"):
            return unit
    return None


def resolve(include, including, include_folders, known, angled=False):
    """The tree file an include names, relative to the root, or None. A
    quoted include is looked for in the including file's folder first, an
    angled one only in the include folders. known keeps the answers of the
    file system."""
    if include.startswith("/"):
        return None
    folders = include_folders if angled else [posixpath.dirname(including)] + include_folders
    for folder in folders:
        path = posixpath.normpath(folder + "/" + include)
        if path == ".." or path.startswith("../"):
            continue
        found = known.get(path)
        if found is None:
            found = known[path] = os.path.isfile(os.path.join(ROOT, path))
        if found:
            return path
    return None


def read_source(path, failures):
    """The text of a tree file, or None after adding why it cannot be read."""
    try:
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError as error:
        failures.append(f"{path}: cannot be read: {error.strerror}")
        return None


class Checker:
    def __init__(self, units, deps, include_folders, programs, test_include_folders):
        self.closure = reachable(deps)
        self.folders_by_length = sorted(
            ((folder, unit) for unit, folders in units.items() for folder in folders), key=lambda p: -len(p[0])
        )
        self.programs_by_length = sorted(programs.items(), key=lambda p: -len(p[0]))
        self.include_folders = include_folders
        # A test program links its layer first, then the test support and
        # the tools' libraries: their folders come in that order.
        self.test_include_folders = include_folders + test_include_folders
        self.known = {}
        self.reach = {}
        self.failures = []
        self.files = 0
        self.edges = 0

    def allowed(self, unit):
        return ", ".join(sorted(self.closure[unit])) or "no other layer"

    def check_layer_sources(self):
        for path in source_files():
            self.files += 1
            unit = unit_of(path, self.folders_by_length)
            if unit is None:
                self.failures.append(
                    f"{path}: belongs to no layer (no zor_layer() of src/CMakeLists.txt names its folder)"
                )
                continue
            text = read_source(path, self.failures)
            if text is None:
                continue
            for line, include, angled in includes(text):
                target = resolve(include, path, self.include_folders, self.known, angled)
                if target is None:
                    continue
                target_unit = unit_of(target, self.folders_by_length)
                if target_unit == unit:
                    continue
                self.edges += 1
                if target_unit is None:
                    self.failures.append(
                        f"{path}:{line}: includes {quote(include, angled)} ({target}), which belongs to no layer"
                    )
                elif target_unit not in self.closure[unit]:
                    self.failures.append(
                        f"{path}:{line}: {unit} includes {quote(include, angled)} ({target}) of {target_unit}, "
                        f"which it does not depend on (it may include: {self.allowed(unit)})"
                    )

    def owner(self, path):
        """The layer whose code or tests a tree file is, or None for a file
        of neither (shared test support, a tool's header)."""
        for folder, unit in self.programs_by_length:
            if path.startswith(folder + "/"):
                return unit
        if path.split("/")[0] in CHECKED_FOLDERS:
            # A source of no layer fails the layers' check itself.
            return unit_of(path, self.folders_by_length) or ""
        return None

    def reached(self, path):
        """The layers a file of no layer reaches through its includes: maps
        each to the way there (a list of (file, line, include) steps)."""
        if path in self.reach:
            return self.reach[path]
        self.reach[path] = {}  # an include cycle reaches nothing more
        text = read_source(path, self.failures)
        result = {}
        for line, include, angled in includes(text or ""):
            target = resolve(include, path, self.test_include_folders, self.known, angled)
            if target is None:
                continue
            step = (path, line, quote(include, angled))
            owner = self.owner(target)
            if owner is None:
                for unit, way in self.reached(target).items():
                    result.setdefault(unit, [step] + way)
            elif owner:
                result.setdefault(owner, [step])
        self.reach[path] = result
        return result

    def check_tests(self):
        for folder, unit in self.programs_by_length:
            for path in tree_files(folder):
                self.files += 1
                text = read_source(path, self.failures)
                if text is None:
                    continue
                for line, include, angled in includes(text):
                    target = resolve(include, path, self.test_include_folders, self.known, angled)
                    if target is None:
                        continue
                    owner = self.owner(target)
                    if owner is None:
                        reached = self.reached(target)
                    else:
                        reached = {owner: []} if owner else {}
                    above = sorted(u for u in reached if u != unit and u not in self.closure[unit])
                    if set(reached) - {unit}:
                        self.edges += 1
                    if not above:
                        continue
                    ways = []
                    for target_unit in above:
                        way = reached[target_unit]
                        through = ", ".join(f"{f}:{n} {i}" for f, n, i in way)
                        ways.append(f"{target_unit} (through {through})" if way else target_unit)
                    self.failures.append(
                        f"{path}:{line}: a {unit} test includes {quote(include, angled)} ({target}), which "
                        f"{'is of' if owner else 'reaches'} {', '.join(ways)}: {unit} does not depend on it (a test "
                        f"folder lives under the layer of the highest code it tests; a {unit} test may include "
                        f"{', '.join(sorted(self.closure[unit] | {unit}))} and their tests)"
                    )


def quote(include, angled):
    return f"<{include}>" if angled else f'"{include}"'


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
        programs, test_include_folders = read_tests(units)
    except (OSError, UnicodeDecodeError, BuildFileError) as error:
        print(f"check-layers: cannot read the layers: {error}", file=sys.stderr)
        return 1
    checker = Checker(units, deps, include_folders, programs, test_include_folders)
    checker.check_layer_sources()
    checker.check_tests()

    elapsed = time.monotonic() - start
    if checker.failures:
        for failure in checker.failures:
            print(failure, file=sys.stderr)
        print(
            f"check-layers: {len(checker.failures)} include(s) or file(s) outside the layers "
            f"(the layers and their DEPS: src/CMakeLists.txt; the tests' layers: tests/*/CMakeLists.txt)",
            file=sys.stderr,
        )
        return 1
    print(
        f"check-layers: {checker.files} files ({len(programs)} layers' tests), {checker.edges} includes between "
        f"layers, all downwards ({elapsed:.1f} s)"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
