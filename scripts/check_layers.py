#!/usr/bin/env python3
"""Checks that no source file includes a header of a layer above its own.

The layers, their directories and what each may use are read from src/CMakeLists.txt
(the pos_layer(...) calls); a layer may include its own headers and those of every layer
it reaches through DEPS. Test files under tests/<dir> belong to the layer that owns
src/<dir> and may also include the test rig (tests/support).

  check_layers.py [ROOT]        check the tree at ROOT (default: the checkout)
  check_layers.py --self-test   show that a planted upward include is caught
"""

import os
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CALL = re.compile(r'\b(pos_layer|set)\s*\(([^)]*)\)', re.S)
KEYWORDS = {"NAME", "DIRS", "EXCLUDE", "DEPS"}


def read_layers(cmake_text):
    """Gives [(name, dirs, excludes, deps)] in declaration order."""
    variables = {}
    layers = []
    text = re.sub(r'#[^\n]*', '', cmake_text)
    for kind, body in CALL.findall(text):
        words = body.split()
        if kind == "set":
            if words:
                variables[words[0]] = words[1:]
            continue
        expanded = []
        for w in words:
            m = re.fullmatch(r'\$\{(\w+)\}', w)
            expanded.extend(variables.get(m.group(1), []) if m else [w])
        part = {k: [] for k in KEYWORDS}
        current = None
        for w in expanded:
            if w in KEYWORDS:
                current = w
            elif current:
                part[current].append(w)
        layers.append((part["NAME"][0], part["DIRS"], part["EXCLUDE"], part["DEPS"]))
    return layers


def reachable(layers):
    names = {name for name, _, _, _ in layers}
    direct = {name: [d for d in deps if d in names] for name, _, _, deps in layers}
    closure = {}
    for name in names:
        seen, todo = set(), list(direct[name])
        while todo:
            d = todo.pop()
            if d not in seen:
                seen.add(d)
                todo.extend(direct[d])
        closure[name] = seen | {name}
    return closure


def owner(path, layers):
    """The layer owning a path relative to src/ (longest directory wins, excludes honoured)."""
    best, best_len = None, -1
    for name, dirs, excludes, _ in layers:
        if any(path == e or path.startswith(e + "/") for e in excludes):
            continue
        for d in dirs:
            if (path == d or path.startswith(d + "/")) and len(d) > best_len:
                best, best_len = name, len(d)
    return best


def check(root):
    with open(os.path.join(root, "src", "CMakeLists.txt"), encoding="utf-8") as f:
        layers = read_layers(f.read())
    allowed = reachable(layers)
    faults = []
    for top in ("src", "tests", "bench"):
        base = os.path.join(root, top)
        for folder, _, files in os.walk(base):
            for file in files:
                if not file.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(folder, file)
                rel = os.path.relpath(full, base).replace(os.sep, "/")
                layer = owner(rel, layers)
                if layer is None:
                    continue  # the program's main, the test rig
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for line_no, target in _includes(text):
                    if not os.path.isfile(os.path.join(root, "src", target)):
                        continue  # a test-rig header, a header next to the file
                    used = owner(target, layers)
                    if used is not None and used not in allowed[layer]:
                        faults.append(f"{top}/{rel}:{line_no}: layer '{layer}' includes "
                                      f"\"{target}\" of layer '{used}', which it may not use")
    return faults


def _includes(text):
    for m in INCLUDE.finditer(text):
        yield text.count("\n", 0, m.start()) + 1, m.group(1)


def self_test(root):
    """Copies the layer table, plants an upward include and expects exactly that fault."""
    tmp = tempfile.mkdtemp(prefix="layer-check-")
    try:
        os.makedirs(os.path.join(tmp, "src", "models"))
        os.makedirs(os.path.join(tmp, "src", "ui"))
        shutil.copy(os.path.join(root, "src", "CMakeLists.txt"), os.path.join(tmp, "src"))
        with open(os.path.join(tmp, "src", "ui", "page.h"), "w") as f:
            f.write("#pragma once\n")
        with open(os.path.join(tmp, "src", "models", "record.cpp"), "w") as f:
            f.write('#include "models/record.h"\n#include "ui/page.h"\n')
        with open(os.path.join(tmp, "src", "models", "record.h"), "w") as f:
            f.write("#pragma once\n")
        faults = check(tmp)
        expected = ["src/models/record.cpp:2: layer 'models' includes \"ui/page.h\" of layer "
                    "'ui', which it may not use"]
        if faults != expected:
            print("the planted upward include was not reported as expected:", faults)
            return 1
        print("planted upward include caught:", faults[0])
        return 0
    finally:
        shutil.rmtree(tmp)


def main(argv):
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test(here)
    root = argv[1] if len(argv) > 1 else here
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        return 1
    print("every include follows the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
