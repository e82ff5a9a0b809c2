#!/usr/bin/python3
"""The layers of the sources and the check that they hold.

Each folder under src/ and apps/ is one layer; LAYERS says which layers a folder may use
directly, and a folder may use what those may use in turn. The check fails on:
- a folder with sources that the table does not name;
- an include, in quotes or angle brackets, of a project header in a layer the folder may not
  use, and any include that climbs with "../";
- a CMake target that links a project target of a layer its folder may not use, or takes a
  source file from another folder;
- a layer without windows that links Qt's widget modules.
Tests, benchmarks and fuzz targets are exempt.

    check_layers.py ROOT
"""
import os
import re
import sys

# folder -> the layers it uses directly
LAYERS = {
    "apps/norva-desossa": ["src/reports/deboning_yield", "src/spreadsheet", "src/services"],
    # The host program has what an ERP host has of its own: no part of the library.
    "apps/norva-host": ["src/shared"],
    "src/library": ["src/reports/deboning_yield_window", "src/library_windows"],
    "src/reports/deboning_yield_window": [
        "src/reports/deboning_yield", "src/report_windows", "src/lookup"],
    "src/library_windows": ["src/report_windows"],
    "src/report_windows": ["src/forms", "src/spreadsheet"],
    "src/lookup": ["src/forms"],
    "src/forms": ["src/services"],
    # The report writes its own trend workbook through the spreadsheet writers.
    "src/reports/deboning_yield": ["src/report_engine", "src/spreadsheet", "src/shared"],
    "src/spreadsheet": ["src/report_engine"],
    "src/report_engine": ["src/db"],
    "src/services": ["src/shared"],
    "src/shared": ["src/plantdb"],
    "src/plantdb": ["src/db"],
    "src/db": ["src/core"],
    "src/core": [],
}

# Layers with windows: the only ones that may link Qt's widget modules.
WINDOWS = {
    "apps/norva-host", "src/library", "src/reports/deboning_yield_window",
    "src/library_windows", "src/report_windows", "src/lookup", "src/forms",
}
WIDGET_MODULES = {"Qt6::Widgets", "Qt6::PrintSupport"}

# The public header shared with the host: anyone may include it.
PUBLIC = "include/norva"

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def closure():
    allowed = {}

    def below(folder, seen):
        for used in LAYERS[folder]:
            if used not in seen:
                seen.add(used)
                below(used, seen)
        return seen

    for folder in LAYERS:
        allowed[folder] = below(folder, set())
    return allowed


def layer_of(path):
    """The table's folder holding `path` (relative to the root), the longest match."""
    best = None
    for folder in LAYERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def rel(root, path):
    return os.path.relpath(path, root).replace(os.sep, "/")


def source_folders(root):
    for top in ("src", "apps"):
        for here, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            if any(f.endswith(SOURCE_SUFFIXES) for f in files):
                yield here, sorted(f for f in files if f.endswith(SOURCE_SUFFIXES))


def resolve(root, source_dir, name):
    """The project file an include names, relative to the root; None for a system header."""
    for base in (source_dir, os.path.join(root, "src"), os.path.join(root, "include")):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return rel(root, candidate)
    return None


def check_includes(root, allowed, problems):
    for here, files in source_folders(root):
        folder = layer_of(rel(root, here))
        if folder is None:
            problems.append(f"{rel(root, here)}: folder missing from the layer table")
            continue
        for name in files:
            path = os.path.join(here, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    bracket, included = match.groups()
                    where = f"{rel(root, path)}:{number}"
                    shown = f"{bracket}{included}{'>' if bracket == '<' else chr(34)}"
                    if ".." in included.split("/"):
                        problems.append(f"{where}: {shown} climbs with ../ (include from src/)")
                        continue
                    target = resolve(root, here, included)
                    if target is None or target.startswith(PUBLIC + "/"):
                        continue
                    used = layer_of(target)
                    if used is None:
                        problems.append(f"{where}: {shown} is in no layer of the table")
                    elif used != folder and used not in allowed[folder]:
                        problems.append(f"{where}: {shown} ({folder} may not use {used})")


def cmake_commands(text, command):
    """The argument lists of every call of `command` in a CMake file."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(r"\b" + command + r"\s*\(", text, re.IGNORECASE):
        depth, start = 1, match.end()
        i = start
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        yield text[start:i - 1].split()


def check_links(root, allowed, problems):
    lists = []
    for top in ("src", "apps"):
        for here, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            if "CMakeLists.txt" in files:
                path = os.path.join(here, "CMakeLists.txt")
                with open(path, encoding="utf-8") as f:
                    lists.append((rel(root, here), rel(root, path), f.read()))
    targets = {}
    for folder, path, text in lists:
        for command in ("add_library", "add_executable"):
            for args in cmake_commands(text, command):
                if args:
                    targets[args[0]] = (layer_of(folder), folder)
                    for source in args[1:]:
                        if source.isupper() or source.startswith("$<"):
                            continue
                        if ".." in source.split("/") or source.startswith("${"):
                            problems.append(f"{path}: {args[0]} takes {source} from another "
                                            "folder")
    for folder, path, text in lists:
        for args in cmake_commands(text, "target_link_libraries"):
            if not args or args[0] not in targets:
                continue
            layer = targets[args[0]][0]
            if layer is None:
                continue
            for item in args[1:]:
                if item in WIDGET_MODULES and layer not in WINDOWS:
                    problems.append(f"{path}: {args[0]} links {item} ({layer} has no windows)")
                if item not in targets:
                    continue
                used = targets[item][0]
                if used is not None and used != layer and used not in allowed[layer]:
                    problems.append(f"{path}: {args[0]} links {item} ({layer} may not use "
                                    f"{used})")


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    allowed = closure()
    problems = []
    check_includes(root, allowed, problems)
    check_links(root, allowed, problems)
    if problems:
        print("Against the layer order:")
        for problem in problems:
            print("  " + problem)
        return 1
    print("Layer order holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
