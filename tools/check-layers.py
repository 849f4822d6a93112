#!/usr/bin/env python3
"""Fails when an include of src/ points up the layer order.

Layers, lowest first: engine, core, touch, economy, online, ui, content, app. A file may include its own
layer and those below it; zorveksdk includes only itself, and the engine never includes it. The composition
root (GameCore, GameSceneContext) may reach every layer. Prints each breach, then
"N includes run against the layering"; exits 1 when N > 0.
"""
import pathlib
import re
import sys

RANK = {"engine": 0, "core": 1, "touch": 2, "economy": 3, "online": 4, "ui": 5, "content": 6, "app": 7}
COMPOSITION_ROOT = ("core/GameCore.", "core/GameSceneContext.")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def breaches(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        own = rel.split("/", 1)[0]
        if own not in RANK and own != "zorveksdk" or rel.startswith(COMPOSITION_ROOT):
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if target == own or (target not in RANK and target != "zorveksdk"):
                continue
            if own == "zorveksdk" or (target == "zorveksdk" and own == "engine") or \
                    (target != "zorveksdk" and RANK[target] > RANK[own]):
                yield rel, target


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    found = [f"{rel} -> {target}/" for rel, target in breaches(src)]
    print("\n".join(found + [f"{len(found)} includes run against the layering"]))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
