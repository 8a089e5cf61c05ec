#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every #include in src/ follows the layering of the program.

Each folder of src/ is a layer, and a layer may include only the folders it
builds on (LAYERS below). The libraries alone cannot enforce this: every target
sees src/ as its include root, and a relative include ("../ui/x.h") reaches any
header. So each include is resolved the way the compiler finds it (a quoted one
beside the including file first, then below the include root) and the folder it
lands in is checked. Third-party headers are checked too: Qt only in the
designer's folders, the XML and INI libraries only where their users live, and
the system's own headers (POSIX and Windows) only in platform/, which puts the
system's calls behind small interfaces with a branch for each system.

Within a folder, no two files may include each other back, directly or through
other files of the folder (a header and its source count as one unit): such a
knot is a factory or helper that sits in the wrong file.

Usage: check_layers.py [SRC_DIR]   (default: the src/ folder beside scripts/)
Prints each offending include and exits 1; exits 0 when the layering holds.
"""
import os
import re
import sys

# Folder -> the folders its files may include (its own always counts).
LAYERS = {
    "platform": set(),
    "model": set(),
    "persistence": {"model", "platform"},
    "settings": {"model", "persistence", "platform"},
    "export": {"model", "persistence", "settings", "platform"},
    "publish": {"model", "persistence", "settings", "export", "platform"},
    "ui": {"model", "persistence", "settings", "export", "publish", "platform"},
    "cli": {"model", "persistence", "settings", "export", "publish", "platform"},
    "app": {"model", "persistence", "settings", "export", "publish", "ui", "platform"},
}

# Third-party headers (matched on the name as written) -> the folders that may include them.
LIBRARIES = [
    ("Qt", re.compile(r"^Qt?[A-Z]\w*(/|$)"), {"ui", "app"}),
    ("pugixml", re.compile(r"^pugixml\.hpp$"), {"persistence", "settings", "ui"}),
    ("SimpleIni", re.compile(r"^SimpleIni\.h$"), {"settings", "ui"}),
    ("iconv", re.compile(r"^iconv\.h$"), {"export", "ui"}),
    ("a system header", re.compile(r"^(unistd|fcntl|pwd|spawn|io|windows|shlobj|shellapi|termios|sys/\w+)\.h$",
                                   re.IGNORECASE), {"platform"}),
    ("libcurl", re.compile(r"^curl/"), {"publish"}),
    ("OpenSSL", re.compile(r"^openssl/"), {"publish"}),
    ("QtKeychain", re.compile(r"^qt6keychain/"), {"ui"}),
]

# Knots between files of one folder that are known and being undone elsewhere:
# (folder, the knot's units sorted) -> why. A listed knot whose files are there
# but no longer knotted is reported too, so the list never outlives its reason.
KNOWN_KNOTS = {}

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>|(.*))')
SOURCE_ENDINGS = (".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".ipp", ".inc")


def source_files(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(folder, name)


def folder_of(path, src):
    rel = os.path.relpath(path, src)
    parts = rel.split(os.sep)
    return parts[0] if len(parts) > 1 else ""


def unit_of(path, src):
    """A header and its source are one unit: the path below src/ without its ending."""
    return os.path.splitext(os.path.relpath(path, src))[0].replace(os.sep, "/")


def resolve(quoted, name, including_file, src):
    """The file the compiler would open, or None when the name is not below the
    source tree (a system or library header)."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(including_file), name))
    candidates.append(os.path.join(src, name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.normpath(os.path.abspath(candidate))
    return None


def inside(path, folder):
    return os.path.commonpath([path, folder]) == folder


def check(src):
    src = os.path.normpath(os.path.abspath(src))
    problems = []
    units = set()
    edges = {}  # unit -> units of the same folder it includes
    where = {}  # (unit, unit) -> "file:line" of one such include
    files = list(source_files(src))
    includes = 0
    for path in files:
        rel = os.path.relpath(path, src)
        layer = folder_of(path, src)
        if layer not in LAYERS:
            problems.append(f"{rel}: the folder \"{layer or '.'}\" has no place in the layering "
                            f"(add it to LAYERS in {os.path.basename(__file__)})")
            continue
        allowed = LAYERS[layer] | {layer}
        units.add(unit_of(path, src))
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            includes += 1
            quoted, angled, other = m.group(1), m.group(2), m.group(3)
            at = f"{rel}:{number}"
            if other is not None:
                problems.append(f"{at}: an include through a macro cannot be checked: {line.strip()}")
                continue
            name = quoted if quoted is not None else angled
            target = resolve(quoted is not None, name, path, src)
            if target is None:
                for library, pattern, users in LIBRARIES:
                    if pattern.search(name) and layer not in users:
                        problems.append(f"{at}: {layer} includes {library} ({line.strip()}); "
                                        f"only {', '.join(sorted(users))} may")
                continue
            if not inside(target, src):
                problems.append(f"{at}: reaches outside the source tree: {line.strip()}")
                continue
            target_layer = folder_of(target, src)
            if target_layer not in allowed:
                may = ", ".join(sorted(LAYERS[layer])) or "nothing outside its own folder"
                problems.append(f"{at}: {layer} includes {os.path.relpath(target, src)} "
                                f"({line.strip()}); {layer} may use {may}")
                continue
            if target_layer == layer:
                a, b = unit_of(path, src), unit_of(target, src)
                if a != b:
                    edges.setdefault(a, set()).add(b)
                    where.setdefault((a, b), at)
    problems.extend(knot_problems(edges, where, units))
    return problems, len(files), includes


def strongly_connected(edges):
    """Tarjan's algorithm, iterative: the sets of units that reach each other."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    nodes = sorted(set(edges) | {b for targets in edges.values() for b in targets})
    for root in nodes:
        if root in index:
            continue
        work = [(root, iter(sorted(edges.get(root, ()))))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return groups


def knot_problems(edges, where, units):
    problems = []
    found = set()
    for group in strongly_connected(edges):
        key = (group[0].split("/")[0], tuple(group))
        found.add(key)
        if key in KNOWN_KNOTS:
            continue
        members = set(group)
        links = sorted(f"{where[(a, b)]} ({a} -> {b})"
                       for a in group for b in edges.get(a, ()) if b in members)
        problems.append("these files include each other back: " + ", ".join(group) +
                        "\n    " + "\n    ".join(links))
    for key, reason in KNOWN_KNOTS.items():
        if key not in found and units.intersection(key[1]):
            problems.append(f"the known knot {', '.join(key[1])} is undone: "
                            f"remove it from KNOWN_KNOTS ({reason})")
    return problems


def main(argv):
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith("-")):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(src):
        print(f"check_layers: no source folder {src}", file=sys.stderr)
        return 2
    problems, files, includes = check(src)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} problem(s) in {files} files", file=sys.stderr)
        return 1
    print(f"check_layers: {files} files, {includes} includes: the layering holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
