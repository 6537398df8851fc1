#!/usr/bin/env python3
"""Fails unless the desktop entry and the AppStream metainfo carry the name and the summary in
every language that the application has a catalogue for (translations/vorrel_<language>.ts).

    desktop-files-translated.py SOURCE_ROOT"""

import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

root = pathlib.Path(sys.argv[1])
entry = (root / "packaging/io.github.vorrel.Vorrel.desktop").read_text(encoding="utf-8")
metainfo = ElementTree.parse(root / "packaging/io.github.vorrel.Vorrel.metainfo.xml").getroot()
language_attribute = "{http://www.w3.org/XML/1998/namespace}lang"

languages = [path.stem.removeprefix("vorrel_") for path in sorted((root / "translations").glob("vorrel_*.ts"))]
missing = []
for language in languages:
    for key in ("Name", "Comment"):
        if not re.search(rf"^{key}\[{re.escape(language)}\]=\S", entry, re.MULTILINE):
            missing.append(f"the desktop entry has no {key}[{language}]")
    for element in ("name", "summary"):
        if not any(found.get(language_attribute) == language and (found.text or "").strip()
                   for found in metainfo.findall(element)):
            missing.append(f'the metainfo has no <{element} xml:lang="{language}">')
for problem in missing:
    print(problem)
print(f"languages: {' '.join(languages) or 'none'}")
sys.exit(1 if missing or not languages else 0)
