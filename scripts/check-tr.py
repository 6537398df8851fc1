#!/usr/bin/env python3
"""Fails when a text the user may see bypasses tr().

    check-tr.py [--allow FILE] ROOT [FOLDER...]

Reads the C++ sources (.cpp, .h) and Designer forms (.ui) of the FOLDERs under ROOT (default:
the GUI folders app, detail, discovery, toolkit, resources, main) and reports, as PATH:LINE:

- a string literal made into a QString outside tr() and translate(): QStringLiteral("..."),
  QLatin1String("..."), QString("..."), QString::fromLatin1/fromUtf8/fromLocal8Bit/fromStdString
  ("..."), u"..."_s, "..."_L1;
- a string literal anywhere in the arguments of a call that shows text (setText, setWindowTitle,
  setToolTip, setPlaceholderText, setAccessibleName, QMessageBox::warning, new QLabel(...), ...)
  outside tr() and translate();
- a text property of a form marked notr="true".

A literal without letters once HTML tags and %1-style placeholders are removed ("<b>%1</b>",
"%1 / %2"), and a Qt resource path (":/..."), are not text. Anything else that is not for the
user (object names, property names, diagnostics) goes in the allow-list (default:
check-tr-allowlist.txt beside this script): one line per literal, `PATH | "LITERAL"` with the literal as the source
writes it, after a comment line saying why. An entry that matches nothing is reported too, so
that the list stays short."""

import html
import pathlib
import re
import sys

DEFAULT_FOLDERS = ["app", "detail", "discovery", "toolkit", "resources", "main"]

# Calls whose result is a QString made from the literal that follows.
WRAPPERS = re.compile(
    r"\b(?:QStringLiteral|QLatin1StringView|QLatin1String|QString::fromLatin1|QString::fromUtf8"
    r"|QString::fromLocal8Bit|QString::fromStdString|QString)\s*\(\s*$"
)
# Calls and constructors that put their text arguments on the screen.
SHOWS_TEXT = re.compile(
    r"(?:\b(?:setText|setWindowTitle|setToolTip|setPlaceholderText|setStatusTip|setWhatsThis"
    r"|setAccessibleName|setAccessibleDescription|setLabelText|setInformativeText|setDetailedText"
    r"|setTitle|setWindowIconText|setItemText|setTabText|setTabToolTip|setButtonText|setHeaderLabel"
    r"|setHeaderLabels|setHorizontalHeaderLabels|setVerticalHeaderLabels|addItem|addItems|addAction"
    r"|addMenu|addTab|insertItem|showMessage|showText|setPrefix|setSuffix|setSpecialValueText"
    r"|setFormat|setNameFilter|setNameFilters|setWindowFilePath|setMessageText)"
    r"|\bQMessageBox::(?:information|warning|critical|question|about)"
    r"|\bnew\s+(?:QLabel|QPushButton|QToolButton|QCheckBox|QRadioButton|QGroupBox|QAction|QMenu"
    r"|QMessageBox|QDialogButtonBox|QTreeWidgetItem|QListWidgetItem|QStandardItem))\s*\("
)
TRANSLATING = re.compile(
    r"\b(?:tr|translate|QT_TR_NOOP|QT_TRANSLATE_NOOP|QT_TR_N_NOOP|QT_TRANSLATE_N_NOOP|qtTrId)\s*\("
)
TEXT_PROPERTIES = {
    "text", "toolTip", "windowTitle", "placeholderText", "statusTip", "whatsThis", "title",
    "accessibleName", "accessibleDescription", "windowIconText", "plainText", "html", "prefix",
    "suffix", "specialValueText", "label",
}


def blank_comments(source):
    """The source with comments replaced by spaces (newlines kept), and the spans of its string
    literals as (start, end, prefix) with the quotes inside [start, end)."""
    out = list(source)
    literals = []
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            while i < n and source[i] != "\n":
                out[i] = " "
                i += 1
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            for j in range(i, end):
                if out[j] != "\n":
                    out[j] = " "
            i = end
        elif c == '"':
            prefix_start = i
            while prefix_start > 0 and (source[prefix_start - 1].isalnum() or source[prefix_start - 1] == "_"):
                prefix_start -= 1
            prefix = source[prefix_start:i]
            j = i + 1
            if prefix.endswith("R"):
                delimiter_end = source.find("(", j)
                closing = ")" + source[j:delimiter_end] + '"'
                j = source.find(closing, delimiter_end) + len(closing)
            else:
                while j < n and source[j] != '"':
                    j += 2 if source[j] == "\\" else 1
                j += 1
            literals.append((i, j, prefix))
            i = j
        elif c == "'":
            j = i + 1
            while j < n and source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            i = j + 1
        else:
            i += 1
    return "".join(out), literals


def matching_paren(text, open_index, literals):
    """The index of the parenthesis that closes the one at open_index, skipping literals."""
    inside = {start: end for start, end, _ in literals}
    depth, i = 0, open_index
    while i < len(text):
        if i in inside:
            i = inside[i]
            continue
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return len(text)


def spans_of(pattern, text, literals):
    """The argument spans (open paren, close paren) of every call that the pattern finds."""
    spans = []
    for match in pattern.finditer(text):
        if any(start <= match.start() < end for start, end, _ in literals):
            continue
        open_index = match.end() - 1
        spans.append((open_index, matching_paren(text, open_index, literals)))
    return spans


def is_text(literal):
    body = literal[literal.index('"') + 1:literal.rindex('"')]
    if body.startswith(":/"):
        return False
    body = re.sub(r"<[^>]*>", "", body)
    body = re.sub(r"%L?\d+|\\.", "", body)
    return re.search(r"[^\W\d_]", body) is not None


def check_source(path, shown_path, allowed, used):
    source = path.read_text(encoding="utf-8")
    text, literals = blank_comments(source)
    translating = spans_of(TRANSLATING, text, literals)
    showing = spans_of(SHOWS_TEXT, text, literals)
    faults = []
    for start, end, prefix in literals:
        line_start = text.rfind("\n", 0, start) + 1
        if text[line_start:start].lstrip().startswith("#"):
            continue  # #include and other preprocessor lines
        literal = source[start - len(prefix):end]
        if any(open_ < start < close for open_, close in translating) or not is_text(literal):
            continue
        wrapped = (
            WRAPPERS.search(text[max(0, start - len(prefix) - 80):start - len(prefix)]) is not None
            or (prefix == "u" and text.startswith("_s", end))
            or text.startswith("_L1", end)
        )
        shown = any(open_ < start < close for open_, close in showing)
        if not (wrapped or shown):
            continue
        key = (shown_path, literal[len(prefix):])
        if key in allowed:
            used.add(key)
            continue
        line = source.count("\n", 0, start) + 1
        how = "shown" if shown else "made into a QString"
        faults.append(f"{shown_path}:{line}: {literal} is {how} outside tr()")
    return faults


def check_form(path, shown_path, allowed, used):
    """Designer writes one element per line: a property's name, then its string."""
    faults = []
    name = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        opened = re.search(r'<property\s+name="(\w+)"', line)
        if opened:
            name = opened.group(1)
        string = re.search(r'<string\b([^>]*)>(.*?)</string>', line)
        if not string or name not in TEXT_PROPERTIES or 'notr="true"' not in string.group(1):
            continue
        text = html.unescape(string.group(2))
        key = (shown_path, '"' + text + '"')
        if key in allowed:
            used.add(key)
            continue
        faults.append(f'{shown_path}:{number}: property {name} "{text}" is marked notr')
    return faults


def read_allow_list(path):
    allowed = set()
    if not path.exists():
        return allowed
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        file_part, separator, literal = line.partition(" | ")
        if not separator or not literal.startswith('"') or not literal.endswith('"'):
            sys.exit(f"{path}:{number}: expected PATH | \"LITERAL\"")
        allowed.add((file_part.strip(), literal))
    return allowed


def main(arguments):
    allow_path = pathlib.Path(__file__).with_name("check-tr-allowlist.txt")
    if len(arguments) >= 2 and arguments[0] == "--allow":
        allow_path = pathlib.Path(arguments[1])
        arguments = arguments[2:]
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(arguments[0])
    folders = arguments[1:] or DEFAULT_FOLDERS
    allowed = read_allow_list(allow_path)
    used = set()
    faults = []
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            shown_path = path.relative_to(root).as_posix()
            if path.suffix in (".cpp", ".h"):
                faults += check_source(path, shown_path, allowed, used)
            elif path.suffix == ".ui":
                faults += check_form(path, shown_path, allowed, used)
    checked = {key for key in allowed if any(key[0].startswith(folder.rstrip("/") + "/") for folder in folders)}
    for shown_path, literal in sorted(checked - used):
        faults.append(f"{allow_path}: {shown_path} | {literal} is allowed but not found")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} text(s) bypass tr(): wrap them in tr(), or add a literal that is not "
              f"for the user to {allow_path}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
