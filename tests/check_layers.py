#!/usr/bin/python3
"""Fails when a file of src/ or apps/ includes a header of a layer above its own (LAYERS)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
rank, allowed = {}, set()
level = 0
for line in (root / "LAYERS").read_text(encoding="utf-8").splitlines():
    line = line.split("#", 1)[0].strip()
    if not line:
        continue
    if line.startswith("allow "):
        source, header = (part.strip() for part in line[len("allow "):].split("->"))
        allowed.add((source, header))
        continue
    for folder in line.split():
        rank[folder] = level
    level += 1


def layer_of(path):
    """The LAYERS folder holding a path relative to the root (the longest that matches)."""
    best = None
    for folder in rank:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
wrong = []
for source in sorted(list(root.glob("src/**/*")) + list(root.glob("apps/**/*"))):
    if source.suffix not in (".h", ".cpp"):
        continue
    relative = source.relative_to(root).as_posix()
    own = layer_of(relative)
    for header in include.findall(source.read_text(encoding="utf-8", errors="replace")):
        for base in ("src/", "include/"):
            target = layer_of(base + header) if (root / base / header).exists() else None
            if target:
                break
        if target is None or target == own:
            continue
        if rank[target] > rank[own] or (relative, header) in allowed:
            continue
        wrong.append(f"{relative}: includes {header} ({target} is above {own})")
for line in wrong:
    print(line)
if wrong:
    sys.exit(1)
print(f"layers: {len(rank)} folders checked, no include against the order")
