#!/usr/bin/python3
"""Keeps the map of the module (docs/architecture.md) true to the tree. Fails on:
- a folder under src/ or apps/ the map does not name (as a path in backquotes);
- a path the map names in backquotes that does not exist;
- a name in backquotes (an identifier, `A::b`, `f()`) that occurs nowhere in the tree;
- a layer table that differs from the one tests/check_layers.py holds.

    check_architecture.py ROOT            check
    check_architecture.py ROOT --update   rewrite the map's layer table from check_layers.py
"""
import os
import re
import sys
import types

MAP = "docs/architecture.md"
BEGIN = "<!-- layers:begin (generated from tests/check_layers.py) -->"
END = "<!-- layers:end -->"
# Top folders of the tree a path in the map may start with.
TOPS = ("src", "apps", "include", "tests", "docs", "bench", "fuzz", "scripts", "translations")
# Where a name the map quotes must occur.
SEARCHED = ("src", "apps", "include", "tests", "bench", "fuzz", "scripts", "translations")
# The golden element dumps count: they record the names the layout gives its components.
SEARCHED_SUFFIXES = (".h", ".cpp", ".sql", ".py", ".sh", ".txt", ".ts", ".cmake", ".elements")
IDENTIFIER = re.compile(r"^~?[A-Za-z_]\w*(::~?[A-Za-z_]\w*)*(\(\))?$")
CODE = re.compile(r"`([^`\n]+)`")


def load_layers(root):
    # The layer check of the tree being checked, not of this script's own tree.
    path = os.path.join(root, "tests", "check_layers.py")
    module = types.ModuleType("check_layers")
    module.__file__ = path
    sys.modules[module.__name__] = module
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module


def layer_table(layers):
    allowed = layers.closure()
    quote = lambda folders: ", ".join(f"`{f}`" for f in folders) or "—"
    lines = [BEGIN,
             "| Folder | Uses directly | Through those, also | Windows |",
             "|---|---|---|---|"]
    for folder, uses in layers.LAYERS.items():
        through = sorted(allowed[folder] - set(uses))
        windows = "yes" if folder in layers.WINDOWS else "no"
        lines.append(f"| `{folder}` | {quote(uses)} | {quote(through)} | {windows} |")
    lines.append(END)
    return "\n".join(lines)


def split_table(text):
    start, end = text.find(BEGIN), text.find(END)
    if start < 0 or end < start:
        return None
    return text[:start], text[start:end + len(END)], text[end + len(END):]


def folders(root):
    for top in ("src", "apps"):
        for here, dirs, _ in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "__pycache__")
            yield os.path.relpath(here, root).replace(os.sep, "/")


def tree_text(root):
    texts = []
    for top in SEARCHED:
        for here, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            for name in files:
                if name.endswith(SEARCHED_SUFFIXES):
                    with open(os.path.join(here, name), encoding="utf-8", errors="replace") as f:
                        texts.append(f.read())
    return "\n".join(texts)


def check(root, text):
    problems = []
    layers = load_layers(root)
    parts = split_table(text)
    if parts is None:
        problems.append(f"{MAP}: no layer table between {BEGIN!r} and {END!r}")
    elif parts[1] != layer_table(layers):
        problems.append(f"{MAP}: the layer table differs from tests/check_layers.py "
                        "(regenerate it with --update)")

    quoted = [m.group(1).strip() for m in CODE.finditer(text)]
    paths = {q.rstrip("/") for q in quoted if q.split("/")[0] in TOPS and "/" in q}
    for folder in folders(root):
        if folder not in ("src", "apps") and folder not in paths:
            problems.append(f"{folder}: folder not named in {MAP}")
    for path in sorted(paths):
        if any(c in path for c in "*<>… "):
            continue
        if not os.path.exists(os.path.join(root, path)):
            problems.append(f"{MAP}: names {path}, which does not exist")

    tree = tree_text(root)
    for name in sorted({q for q in quoted if IDENTIFIER.match(q)}):
        for part in name.removesuffix("()").split("::"):
            if not re.search(r"(?<![\w])" + re.escape(part) + r"(?![\w])", tree):
                problems.append(f"{MAP}: names `{name}`, which occurs nowhere in the tree")
                break
    return problems


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--update"):
        sys.stderr.write(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    path = os.path.join(root, MAP)
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        print(f"{MAP}: {e.strerror}")
        return 1
    if len(sys.argv) == 3:
        parts = split_table(text)
        if parts is None:
            print(f"{MAP}: no layer table between {BEGIN!r} and {END!r}")
            return 1
        with open(path, "w", encoding="utf-8") as f:
            f.write(parts[0] + layer_table(load_layers(root)) + parts[2])
        print(f"{MAP}: layer table rewritten")
        return 0
    problems = check(root, text)
    if problems:
        print(f"The map {MAP} is out of date:")
        for problem in problems:
            print("  " + problem)
        return 1
    print(f"The map {MAP} names every folder, and what it names exists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
