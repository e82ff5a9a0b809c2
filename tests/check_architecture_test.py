#!/usr/bin/python3
"""Plants one drift of each kind between the map and a copy of the tree and checks that the
map check fails on it, naming it; the untouched copy passes, and --update repairs a layer
table that drifted.

    check_architecture_test.py ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
COPIED = ("src", "apps", "include", "tests", "docs", "bench", "fuzz", "scripts", "translations")


def add_folder(root):
    os.makedirs(os.path.join(root, "src", "scratch"))
    with open(os.path.join(root, "src", "scratch", "scratch.cpp"), "w") as f:
        f.write("int scratch = 0;\n")


def empty_folder(root):
    os.makedirs(os.path.join(root, "apps", "norva-extra"))


def remove_folder(root):
    shutil.rmtree(os.path.join(root, "src", "plantdb", "schema"))


def rename_in_code(root):
    # A function the map cites, renamed everywhere but in the map.
    for here, _, files in os.walk(root):
        if os.path.relpath(here, root).split(os.sep)[0] == "docs":
            continue
        for name in files:
            path = os.path.join(here, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if "percorrerGrupos" in text:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text.replace("percorrerGrupos", "walkGroups"))


def change_layers(root):
    path = os.path.join(root, "tests", "check_layers.py")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    old = '"src/spreadsheet": ["src/report_engine"],'
    assert old in text
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, '"src/spreadsheet": ["src/report_engine", "src/shared"],'))


# name, what it does to the copy, text the failure must show
CASES = [
    ("folder with sources missing from the map", add_folder,
     "src/scratch: folder not named in docs/architecture.md"),
    ("empty folder missing from the map", empty_folder,
     "apps/norva-extra: folder not named"),
    ("folder the map names removed", remove_folder,
     "names src/plantdb/schema, which does not exist"),
    ("function the map cites renamed", rename_in_code,
     "names `percorrerGrupos`, which occurs nowhere in the tree"),
    ("layer table changed", change_layers,
     "the layer table differs from tests/check_layers.py"),
]


def check(root, *extra):
    run = subprocess.run([sys.executable, os.path.join(HERE, "check_architecture.py"), root,
                          *extra], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def copy_tree(source, target):
    for top in COPIED:
        shutil.copytree(os.path.join(source, top), os.path.join(target, top),
                        ignore=shutil.ignore_patterns(".*", "__pycache__"))


def main():
    source = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        clean = os.path.join(scratch, "clean")
        copy_tree(source, clean)
        code, output = check(clean)
        if code != 0:
            failures.append(f"untouched copy: status {code}\n{output}")
        for number, (name, plant, expected) in enumerate(CASES):
            root = os.path.join(scratch, str(number))
            shutil.copytree(clean, root)
            plant(root)
            code, output = check(root)
            if code != 1 or expected not in output:
                failures.append(f"{name}: status {code}, wanted 1 naming {expected!r}\n{output}")
            if plant is change_layers:
                code, output = check(root, "--update")
                if code == 0:
                    code, output = check(root)
                if code != 0:
                    failures.append(f"{name}, after --update: status {code}\n{output}")
    if failures:
        print("\n".join(failures))
        return 1
    print(f"the map check fails on each of {len(CASES)} planted drifts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
