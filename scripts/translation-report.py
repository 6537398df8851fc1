#!/usr/bin/env python3
"""Reports what a Qt translation source (.ts) still lacks.

    translation-report.py FILE.ts
        lists the messages without a finished translation; fails when there is one.
    translation-report.py --compare FILE.ts UPDATED.ts
        UPDATED.ts is what lupdate makes of FILE.ts from the current code. Fails when the code has
        a text that FILE.ts lacks, when FILE.ts keeps a text the code no longer has, or when a
        message of either is not translated.

A message is translated when its <translation> is neither marked unfinished, vanished nor
obsolete and holds text (every plural form, for a numerus message)."""

import sys
import xml.etree.ElementTree as ElementTree


def messages(path):
    """The messages of the file as {(context, source, comment): translation element}."""
    found = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name", default="")
        for message in context.iter("message"):
            key = (name, message.findtext("source", default=""), message.findtext("comment", default=""))
            found[key] = message.find("translation")
    return found


def problem(translation):
    if translation is None:
        return "no translation"
    kind = translation.get("type", "")
    if kind in ("vanished", "obsolete"):
        return "no longer in the code"
    if kind == "unfinished":
        return "unfinished"
    forms = translation.findall("numerusform")
    texts = [form.text or "" for form in forms] if forms else [translation.text or ""]
    if any(not text.strip() for text in texts):
        return "empty translation"
    return None


def describe(key):
    context, source, comment = key
    shown = f"{context}: {source!r}"
    return f"{shown} ({comment})" if comment else shown


def report(path):
    faults = [(key, problem(translation)) for key, translation in messages(path).items()]
    faults = [(key, fault) for key, fault in faults if fault]
    for key, fault in faults:
        print(f"{path}: {fault}: {describe(key)}")
    return not faults


def compare(path, updated_path):
    committed = messages(path)
    updated = messages(updated_path)
    good = True
    for key in updated.keys() - committed.keys():
        print(f"{path}: lacks the source text {describe(key)}")
        good = False
    for key in committed.keys() - updated.keys():
        print(f"{path}: keeps a text the code no longer has: {describe(key)}")
        good = False
    good = report(path) and good
    if not good:
        print(f"{path}: run scripts/update-translations.sh and translate what it lists")
    return good


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "--compare":
        return 0 if compare(arguments[1], arguments[2]) else 1
    if len(arguments) == 1:
        return 0 if report(arguments[0]) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
