#!/usr/bin/env python3
"""Checks that the screens take their colours from the theme and the kit.

Counts, in every source file under src/ui, the calls of setStyleSheet and the colour literals
outside comments: "#RGB" / "#RRGGBB" / "#AARRGGBB" and rgb()/rgba() or a colour name after a
":" inside a text, QColor(...) and QColor::fromRgb...(...) made of numbers or a text, the named
colours of Qt (Qt::white, Qt::black, Qt::red …; Qt::transparent is no colour) and 0xAARRGGBB
numbers. A file may have some only where the exceptions file names it, with its counts and the
reason; the counts may only go down.

  check_styles.py [ROOT]                      check the tree at ROOT (default: the checkout)
  check_styles.py --update [--reason TEXT]    rewrite the counts to today's; a count that goes up
                                              (or a new file) needs a reason
  check_styles.py --self-test                 show that a planted literal is caught
  check_styles.py --list [ROOT]               print each file's counts
"""

import os
import re
import shutil
import sys
import tempfile

EXCEPTIONS = os.path.join("scripts", "style_exceptions.txt")
SCANNED = os.path.join("src", "ui")

SHEET = re.compile(r'\bsetStyleSheet\s*\(')
HEX_IN_TEXT = re.compile(r'#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})(?![0-9A-Za-z_])')
RGB_IN_TEXT = re.compile(r'\brgba?\s*\(')
NAMED_COLOURS = (r'white|black|red|green|blue|gr[ae]y|yellow|orange|purple|pink|silver|navy|'
                 r'maroon|teal|lime|olive|aqua|fuchsia|darkgr[ae]y|lightgr[ae]y')
NAME_IN_TEXT = re.compile(r'(?::|\bsolid)\s*(?:' + NAMED_COLOURS + r')\b', re.I)
QCOLOR_NUMBERS = re.compile(r'\bQColor(?:\s+\w+)?\s*(?:\(|\{)\s*(?:0x|\d|"|u"|QStringLiteral|QLatin1String)')
QCOLOR_FROM = re.compile(r'\bQColor::from(?:Rgb|Rgba|RgbF|Hsv|Hsl)\w*\s*\(\s*(?:0x|\d)')
QT_COLOUR = re.compile(r'\bQt::(?:white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|'
                       r'magenta|darkMagenta|yellow|darkYellow|gray|darkGray|lightGray)\b')
ARGB = re.compile(r'\b0x[0-9A-Fa-f]{8}\b')


def strip_comments(text):
    """The code with comments blanked and texts kept; gives (code, [texts])."""
    out, texts = [], []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            texts.append(text[i:end])
            out.append(text[i:end])
            i = end
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            texts.append(text[i:j + 1])
            out.append(text[i:j + 1])
            i = j + 1
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out), texts


def count(text):
    """(setStyleSheet calls, colour literals) of one source text."""
    code, texts = strip_comments(text)
    sheets = len(SHEET.findall(code))
    colours = 0
    for t in texts:
        colours += len(HEX_IN_TEXT.findall(t)) + len(RGB_IN_TEXT.findall(t)) + len(NAME_IN_TEXT.findall(t))
    # Outside texts: blank the texts so that their contents are not counted twice.
    bare = code
    for t in texts:
        bare = bare.replace(t, '""', 1)
    colours += len(QCOLOR_NUMBERS.findall(bare)) + len(QCOLOR_FROM.findall(bare))
    colours += len(QT_COLOUR.findall(bare)) + len(ARGB.findall(bare))
    return sheets, colours


def scan(root):
    """{path relative to ROOT: (sheets, colours)} for every file with any."""
    found = {}
    base = os.path.join(root, SCANNED)
    for folder, _, files in os.walk(base):
        for file in sorted(files):
            if not file.endswith((".h", ".cpp")):
                continue
            full = os.path.join(folder, file)
            with open(full, encoding="utf-8", errors="replace") as f:
                counts = count(f.read())
            if counts != (0, 0):
                found[os.path.relpath(full, root).replace(os.sep, "/")] = counts
    return found


def read_exceptions(root):
    """{path: (sheets, colours, reason)}; raises ValueError on a malformed line."""
    entries = {}
    path = os.path.join(root, EXCEPTIONS)
    if not os.path.isfile(path):
        return entries
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 3)
            if len(parts) < 4 or not parts[1].isdigit() or not parts[2].isdigit():
                raise ValueError(f"{EXCEPTIONS}:{line_no}: expected 'file sheets colours reason'")
            entries[parts[0]] = (int(parts[1]), int(parts[2]), parts[3])
    return entries


HEADER = """\
# The places in src/ui where a style sheet or a colour literal is allowed, checked by
# scripts/check_styles.py (run by ctest). One line per file: the file, how many setStyleSheet
# calls and colour literals it may have, and why. The counts may only go down: a screen moved
# onto the theme roles and the kit's helpers lowers them (check_styles.py --update); raising one
# needs a reason (--update --reason TEXT).
#
# file  sheets  colours  reason
"""


def write_exceptions(root, entries):
    width = max([len(p) for p in entries] + [10])
    with open(os.path.join(root, EXCEPTIONS), "w", encoding="utf-8") as f:
        f.write(HEADER)
        for path in sorted(entries):
            sheets, colours, reason = entries[path]
            f.write(f"{path:<{width}}  {sheets:>3}  {colours:>3}  {reason}\n")


def check(root):
    """Faults (strings) and notes (counts that went down) of the tree at ROOT."""
    allowed = read_exceptions(root)
    found = scan(root)
    faults, notes = [], []
    for path, (sheets, colours) in sorted(found.items()):
        a_sheets, a_colours, _ = allowed.get(path, (0, 0, ""))
        if sheets > a_sheets:
            faults.append(f"{path}: {sheets} setStyleSheet call(s), {a_sheets} allowed")
        if colours > a_colours:
            faults.append(f"{path}: {colours} colour literal(s), {a_colours} allowed "
                          "(take a theme role or a kit helper)")
        if (sheets, colours) != (a_sheets, a_colours) and sheets <= a_sheets and colours <= a_colours:
            notes.append(f"{path}: down to {sheets} sheet(s), {colours} colour(s)")
    for path in sorted(set(allowed) - set(found)):
        notes.append(f"{path}: none left")
    return faults, notes


def update(root, reason):
    allowed = read_exceptions(root)
    found = scan(root)
    raised = []
    entries = {}
    for path, (sheets, colours) in found.items():
        a_sheets, a_colours, kept_reason = allowed.get(path, (0, 0, ""))
        if sheets > a_sheets or colours > a_colours:
            if not reason:
                raised.append(f"{path}: {a_sheets}/{a_colours} -> {sheets}/{colours}")
                continue
            kept_reason = reason
        entries[path] = (sheets, colours, kept_reason)
    if raised:
        for line in raised:
            print(line)
        print("counts would go up; move the colours onto theme roles, or give --reason TEXT")
        return 1
    write_exceptions(root, entries)
    print(f"{EXCEPTIONS}: {len(entries)} file(s)")
    return 0


def self_test(_here):
    """Plants literals in a scratch tree and expects exactly those faults."""
    tmp = tempfile.mkdtemp(prefix="style-check-")
    try:
        os.makedirs(os.path.join(tmp, "src", "ui", "pages"))
        os.makedirs(os.path.join(tmp, "scripts"))
        page = os.path.join(tmp, "src", "ui", "pages", "page.cpp")
        with open(page, "w") as f:
            f.write('// a comment may say #FFFFFF or Qt::red\n'
                    'void f(QWidget* w) {\n'
                    '  w->setObjectName("#loadingPanel");\n'
                    '  label->setText("Black Friday");\n'
                    '  KitStyle::fill(w, KitStyle::Ink::cardFill);\n'
                    '  auto c = Qt::transparent;\n'
                    '}\n')
        faults, _ = check(tmp)
        if faults:
            print("a clean page was reported:", faults)
            return 1
        planted = {
            "sheet": ('  w->setStyleSheet(css);\n', "1 setStyleSheet call(s), 0 allowed"),
            "hex in a sheet": ('  QString s = "QLabel { color: #BDBDBD; }";\n', "1 colour literal(s)"),
            "named colour in a sheet": ('  QString s = "background: white;";\n', "1 colour literal(s)"),
            "rgba in a sheet": ('  QString s = "border: 1px solid rgba(0, 0, 0, 40)";\n', "1 colour literal(s)"),
            "QColor of numbers": ('  QColor c(0xE0, 0xE0, 0xE0);\n', "1 colour literal(s)"),
            "QColor temporary": ('  p.setPen(QColor(224, 224, 224));\n', "1 colour literal(s)"),
            "Qt colour": ('  p.setBrush(Qt::white);\n', "1 colour literal(s)"),
            "ARGB number": ('  const quint32 grey = 0xFFBDBDBD;\n', "1 colour literal(s)"),
        }
        failures = 0
        for name, (line, expected) in planted.items():
            with open(page) as f:
                clean = f.read()
            with open(page, "w") as f:
                f.write(clean.replace("}\n", line + "}\n"))
            faults, _ = check(tmp)
            with open(page, "w") as f:
                f.write(clean)
            if len(faults) != 1 or expected not in faults[0]:
                print(f"planted {name} not reported as expected: {faults}")
                failures += 1
            else:
                print(f"planted {name} caught: {faults[0]}")
        # An exception allows it; a count that goes up is refused by --update without a reason.
        with open(page, "a") as f:
            f.write('void g(QPainter& p) { p.setBrush(Qt::white); }\n')
        if update(tmp, "white on the primary band") != 0 or check(tmp)[0]:
            print("an exception with a reason did not allow the literal")
            failures += 1
        with open(page, "a") as f:
            f.write('void h(QPainter& p) { p.setBrush(Qt::black); }\n')
        if update(tmp, "") == 0:
            print("--update raised a count without a reason")
            failures += 1
        elif not check(tmp)[0]:
            print("a literal above the allowed count was not reported")
            failures += 1
        else:
            print("a count above the exception is refused")
        return 1 if failures else 0
    finally:
        shutil.rmtree(tmp)


def main(argv):
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    args = argv[1:]
    if args and args[0] == "--self-test":
        return self_test(here)
    if args and args[0] == "--update":
        reason = ""
        if len(args) >= 3 and args[1] == "--reason":
            reason = args[2].strip()
        return update(here, reason)
    if args and args[0] == "--list":
        root = args[1] if len(args) > 1 else here
        for path, (sheets, colours) in sorted(scan(root).items()):
            print(f"{sheets:>4} {colours:>4}  {path}")
        return 0
    root = args[0] if args else here
    try:
        faults, notes = check(root)
    except ValueError as e:
        print(e)
        return 1
    for fault in faults:
        print(fault)
    for note in notes:
        print("note:", note, "- run scripts/check_styles.py --update")
    if faults:
        print(f"{len(faults)} place(s) with style sheets or colours beyond {EXCEPTIONS}")
        return 1
    print("every style sheet and colour literal in src/ui is a documented exception")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
