#!/usr/bin/env python3
"""Checks that no source file includes a header of a layer above its own.

The layers, their directories and what each may use are read from src/CMakeLists.txt
(the pos_layer(...) calls); a layer may include its own headers and those of every layer
it reaches through DEPS. Test files under tests/<dir> belong to the layer that owns
src/<dir> and may also include the test rig (tests/support).

  check_layers.py [ROOT]        check the tree at ROOT (default: the checkout)
  check_layers.py --self-test   show that a planted upward include is caught

Inside src/ui the screens keep their own order: runtime < shared_widgets < shared_pages < each
front end (src/ui/front_ends/<name>) < app; no front end includes another's folder, and a front
end's widgets never include its pages.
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
    return faults + check_ui(root)


# Inside src/ui the screens have an order of their own: the runtime, the shared widgets, the
# shared pages, then each front end (src/ui/front_ends/<name>), then the program's start (app),
# which may include every front end. A front end never includes another's folder, and inside a
# front end its widgets never include its pages.
UI_LEVELS = {"runtime": 0, "shared_widgets": 1, "shared_pages": 2, "front_ends": 3, "app": 4}
UI_NAMES = {0: "the runtime", 1: "the shared widgets", 2: "the shared pages", 3: "a front end", 4: "the app"}


# Includes against that order which are known and on their way out: (file, header) -> why. They
# pass while they last; the list may only shrink.
KNOWN_UI_LEFTOVERS = {
    ("ui/front_ends/landscape/widgets/customer_info/customer_field_view.cpp",
     "ui/front_ends/landscape/pages/customer_page/customer_page_customer_info.h"):
        "the customer-info screens among the landscape widgets are pages; they move under pages/",
    ("ui/front_ends/landscape/widgets/customer_info/customer_field_view_order.cpp",
     "ui/front_ends/landscape/pages/customer_page/customer_page_customer_info.h"):
        "the customer-info screens among the landscape widgets are pages; they move under pages/",
    ("ui/front_ends/landscape/widgets/customer_info/customer_info_address_map.cpp",
     "ui/front_ends/landscape/pages/customer_page/customer_page_customer_list.h"):
        "the customer-info screens among the landscape widgets are pages; they move under pages/",
    ("ui/front_ends/landscape/widgets/customer_info/customer_search_view.cpp",
     "ui/front_ends/landscape/pages/customer_page/customer_page_customer_list.h"):
        "the customer-info screens among the landscape widgets are pages; they move under pages/",
}


def ui_place(path):
    """(level, front end or None, part of the front end or None) of a path under src/, or None."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "ui" or parts[1] not in UI_LEVELS:
        return None
    level = UI_LEVELS[parts[1]]
    if level != 3:
        return level, None, None
    front_end = parts[2] if len(parts) > 3 else None
    part = parts[3] if len(parts) > 4 else None
    return level, front_end, part


def ui_fault(path, target):
    """Why the screen file at `path` may not include `target` (both under src/), or None."""
    here, there = ui_place(path), ui_place(target)
    if here is None or there is None:
        return None
    level, front_end, part = here
    t_level, t_front_end, t_part = there
    if t_level > level:
        return f"{UI_NAMES[level]} may not include {UI_NAMES[t_level]}"
    if level == 3 and t_level == 3:
        if front_end != t_front_end:
            return f"the front end '{front_end}' may not include the front end '{t_front_end}'"
        if part == "widgets" and t_part == "pages":
            return f"the widgets of '{front_end}' may not include its pages"
    return None


def check_ui(root):
    faults = []
    base = os.path.join(root, "src")
    for folder, _, files in os.walk(os.path.join(base, "ui")):
        for file in sorted(files):
            if not file.endswith((".h", ".cpp")):
                continue
            full = os.path.join(folder, file)
            rel = os.path.relpath(full, base).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for line_no, target in _includes(text):
                why = ui_fault(rel, target)
                if why and (rel, target) not in KNOWN_UI_LEFTOVERS:
                    faults.append(f"src/{rel}:{line_no}: includes \"{target}\": {why}")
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
        return _self_test_ui(tmp)
    finally:
        shutil.rmtree(tmp)


def _self_test_ui(tmp):
    """Each rule inside src/ui catches its planted include, and what the rules allow passes."""
    headers = ["ui/runtime/navigator.h", "ui/shared_widgets/button.h", "ui/shared_pages/login.h",
               "ui/front_ends/landscape/pages/home.h", "ui/front_ends/landscape/widgets/bar.h",
               "ui/front_ends/handheld/widgets/pad.h", "ui/app/root.h"]
    for header in headers:
        os.makedirs(os.path.dirname(os.path.join(tmp, "src", header)), exist_ok=True)
        with open(os.path.join(tmp, "src", header), "w") as f:
            f.write("#pragma once\n")
    allowed = [
        ("ui/shared_widgets/button.cpp", "ui/runtime/navigator.h"),
        ("ui/shared_pages/login.cpp", "ui/shared_widgets/button.h"),
        ("ui/front_ends/landscape/pages/home.cpp", "ui/front_ends/landscape/widgets/bar.h"),
        ("ui/front_ends/landscape/pages/home.cpp", "ui/shared_pages/login.h"),
        ("ui/front_ends/handheld/widgets/pad.cpp", "ui/shared_widgets/button.h"),
        ("ui/app/root.cpp", "ui/front_ends/landscape/pages/home.h"),
        ("ui/app/root.cpp", "ui/front_ends/handheld/widgets/pad.h"),
    ]
    planted = [
        ("ui/runtime/overlay.cpp", "ui/shared_widgets/button.h", "the runtime may not include the shared widgets"),
        ("ui/shared_widgets/card.cpp", "ui/shared_pages/login.h", "the shared widgets may not include the shared pages"),
        ("ui/shared_pages/start.cpp", "ui/front_ends/landscape/widgets/bar.h",
         "the shared pages may not include a front end"),
        ("ui/front_ends/handheld/widgets/pad.cpp", "ui/front_ends/landscape/widgets/bar.h",
         "the front end 'handheld' may not include the front end 'landscape'"),
        ("ui/front_ends/landscape/widgets/bar.cpp", "ui/front_ends/landscape/pages/home.h",
         "the widgets of 'landscape' may not include its pages"),
        ("ui/front_ends/landscape/pages/home.cpp", "ui/app/root.h", "a front end may not include the app"),
    ]
    failures = 0
    for source, target in allowed:
        _plant(tmp, source, target)
    faults = check_ui(tmp)
    if faults:
        print("includes the rules allow were reported:", faults)
        failures += 1
    for source, target, why in planted:
        path = _plant(tmp, source, target)
        faults = check_ui(tmp)
        os.remove(path)
        expected = [f"src/{source}:1: includes \"{target}\": {why}"]
        if faults != expected:
            print(f"planted include of {target} in {source} not reported as expected: {faults}")
            failures += 1
        else:
            print("planted include caught:", faults[0])
    return 1 if failures else 0


def _plant(tmp, source, target):
    path = os.path.join(tmp, "src", source)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(f'#include "{target}"\n')
    return path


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
