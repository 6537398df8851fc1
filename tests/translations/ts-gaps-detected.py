#!/usr/bin/env python3
"""Makes damaged copies of a translation source and fails unless scripts/translation-report.py
--compare finds the damage in each, and finds none in the undamaged copy. The damaged copy plays
the committed file, the original plays what lupdate makes of the code.

    ts-gaps-detected.py TRANSLATION_REPORT.py FILE.ts"""

import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

report, original = sys.argv[1], sys.argv[2]


def first_message(root):
    return next(root.iter("message"))


def drop_message(root):
    for context in root.iter("context"):
        context.remove(context.find("message"))
        return


def add_stale_message(root):
    context = next(root.iter("context"))
    message = ElementTree.SubElement(context, "message")
    ElementTree.SubElement(message, "source").text = "A text the code no longer has"
    ElementTree.SubElement(message, "translation").text = "Ein Text, den der Code nicht mehr hat"


def mark(kind):
    def damage(root):
        first_message(root).find("translation").set("type", kind)
    return damage


def empty_translation(root):
    first_message(root).find("translation").text = ""


# (what is damaged, the damage, the words the report must contain; None: no damage, must pass)
cases = [
    ("nothing", lambda root: None, None),
    ("a source text missing", drop_message, "lacks the source text"),
    ("a text the code no longer has", add_stale_message, "keeps a text the code no longer has"),
    ("an unfinished translation", mark("unfinished"), "unfinished"),
    ("a vanished message", mark("vanished"), "no longer in the code"),
    ("an empty translation", empty_translation, "empty translation"),
]

failures = 0
with tempfile.TemporaryDirectory() as folder:
    for name, damage, expected in cases:
        tree = ElementTree.parse(original)
        damage(tree.getroot())
        damaged = pathlib.Path(folder) / "damaged.ts"
        tree.write(damaged, encoding="utf-8", xml_declaration=True)
        result = subprocess.run([sys.executable, report, "--compare", str(damaged), original],
                                capture_output=True, text=True)
        if expected is None:
            good = result.returncode == 0 and not result.stdout
        else:
            good = result.returncode == 1 and expected in result.stdout
        print(f"{'ok' if good else 'FAILED'}: {name}")
        if not good:
            print(result.stdout, end="")
            failures += 1
sys.exit(1 if failures else 0)
